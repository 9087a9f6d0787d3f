#pragma once
// The text of the results document, made piece by piece: the layout the
// JSON library gives a document dumped with an indent of one blank
// (ResultsJson::dump(1)), byte for byte, without the document's text, or
// for a large table the document itself, ever held whole. The finished
// document goes to its file through it in pieces, and the influence lines
// are written straight from their float tables.
//
// As the document promises: a text is UTF-8 (read as the report's code
// page when it is not), a real is the shortest form that reads back to the
// same float, as the library writes it ("1.0" for a whole number, an
// exponent from 1e+06 up and below 0.0001), a zero is 0.0 whatever its
// sign, and a real that is not finite is null.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace bridge {

using ResultsJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                         std::int64_t, std::uint64_t, float>;

// A real as the document writes it (see above), at `out`, which has room
// for kRealTextRoom characters; returns the end.
inline constexpr int kRealTextRoom = 32;
char* realText(char* out, float value);

class JsonText {
public:
    // Takes each finished piece of the text, in order.
    using Sink = std::function<void(std::string_view)>;
    // Writes a byte string value of a document (which JSON text has no
    // form of: the document's placeholders) as its text, through `raw`.
    using Placeholder = std::function<void(const ResultsJson::binary_t&, JsonText&)>;

    // The first value written stands at `depth` in its document: 0 for
    // the document itself, 1 for the value of one of its keys.
    explicit JsonText(Sink sink, int depth = 0);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the object's next value.
    void key(std::string_view name);
    void real(float value);
    void integer(std::int64_t value);
    void boolean(bool value);
    void null();
    void text(std::string_view value);
    // A whole value of a document, with its placeholders' texts.
    void value(const ResultsJson& value, const Placeholder& placeholder = {});
    // A value's finished text (already laid out for where it stands), as
    // one value; `append` adds to the value just begun.
    void raw(std::string_view text);
    void append(std::string_view text);

    // What is written so far goes to the sink.
    void flush();

private:
    // Room for `size` more characters of text; returns where they go.
    char* room(std::size_t size);
    void makeRoom(std::size_t size);
    // Adds `text`, of any length.
    void put(std::string_view text);
    // The comma, line break and indent before a value, then room for
    // `size` characters of the value; returns where the value goes.
    char* beforeValue(std::size_t size);
    // A line break and the indent of `depth` at `out`, which has the room
    // beforeValue() or close() made for them.
    static char* newLine(char* out, std::size_t depth);
    // The end of the innermost object or array.
    void close(char bracket);
    // A text value between quotes, as the library escapes it.
    void quoted(std::string_view text);
    // A text with a character the library escapes: key or value.
    void escaped(std::string_view text, bool asKey);
    void sinkWhenFull();

    struct Level {
        bool object = false;
        bool empty = true;
    };

    Sink sink_;
    // The text not yet sunk is [buffer_, at_); the buffer ends at end_.
    std::unique_ptr<char[]> buffer_;
    char* at_ = nullptr;
    char* end_ = nullptr;
    std::vector<Level> levels_;
    std::size_t depth_ = 0;
    bool afterKey_ = false;
};

}  // namespace bridge
