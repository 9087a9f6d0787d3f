#include "common/handed_document.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace bridge {

namespace {

// The library's reader calls these as it meets the values, in document
// order (its SAX interface).
class DocumentBuilder {
public:
    // `most`: no count may ask for more room than the bytes could fill.
    DocumentBuilder(ResultsJson& root, std::size_t most) : root_(root), most_(most) {}

    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool value) { return put(value) != nullptr; }
    bool number_integer(std::int64_t value) { return put(value) != nullptr; }
    bool number_unsigned(std::uint64_t value) { return put(value) != nullptr; }
    bool number_float(float value, const std::string& /*text*/) { return put(value) != nullptr; }
    bool string(std::string& value) { return put(std::move(value)) != nullptr; }
    bool binary(ResultsJson::binary_t& value) { return put(std::move(value)) != nullptr; }

    bool start_object(std::size_t count) {
        ResultsJson* object = put(ResultsJson::value_t::object);
        object->get_ref<ResultsJson::object_t&>().reserve(room(count));
        open_.push_back(object);
        return true;
    }
    bool key(std::string& name) {
        next_ = &open_.back()->get_ref<ResultsJson::object_t&>()[name];
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t count) {
        ResultsJson* array = put(ResultsJson::value_t::array);
        array->get_ref<ResultsJson::array_t&>().reserve(room(count));
        open_.push_back(array);
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    template <class Error>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Error& /*error*/) {
        return false;
    }

private:
    // An unknown count (an indefinite CBOR length) gives no room ahead.
    std::size_t room(std::size_t count) const { return count == static_cast<std::size_t>(-1) ? 0 : std::min(count, most_); }

    // The value at the document's root, at the end of the open array, or
    // at the key just read.
    template <class Value>
    ResultsJson* put(Value&& value) {
        if (open_.empty()) {
            root_ = ResultsJson(std::forward<Value>(value));
            return &root_;
        }
        if (open_.back()->is_array()) {
            ResultsJson::array_t& array = open_.back()->get_ref<ResultsJson::array_t&>();
            array.emplace_back(std::forward<Value>(value));
            return &array.back();
        }
        *next_ = ResultsJson(std::forward<Value>(value));
        return next_;
    }

    ResultsJson& root_;
    std::size_t most_;
    std::vector<ResultsJson*> open_;
    ResultsJson* next_ = nullptr;
};

}  // namespace

ResultsJson readHandedDocument(const std::string& bytes) {
    ResultsJson document;
    DocumentBuilder builder(document, bytes.size());
    auto input = nlohmann::detail::input_adapter(bytes);
    using Reader = nlohmann::detail::binary_reader<ResultsJson, decltype(input), DocumentBuilder>;
    const nlohmann::detail::input_format_t cbor = nlohmann::detail::input_format_t::cbor;
    // A placeholder's subtype is a CBOR tag, kept as it was written.
    const bool read = Reader(std::move(input), cbor).sax_parse(cbor, &builder, true, ResultsJson::cbor_tag_handler_t::store);
    return read ? document : ResultsJson(ResultsJson::value_t::discarded);
}

}  // namespace bridge
