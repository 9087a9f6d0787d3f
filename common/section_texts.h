#pragma once
// The texts of the results document's large sections, kept beside the
// document instead of in it (common/run_results.h): in a scratch file of
// the run, which program A fills and program B, taking over the document,
// reads when it writes the finished one; or in memory when the run names
// no scratch file for them. The file is held open from the first text on
// (and, in program B, from the take-over), so that removing the run
// folder at the run's end leaves it readable until the document is
// written.

#include <cstdint>
#include <functional>
#include <string>

#include "common/json_text.h"

namespace bridge {

class SectionTexts {
public:
    // Where one text lies among the texts.
    struct Place {
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
    };

    SectionTexts() = default;
    ~SectionTexts();
    SectionTexts(SectionTexts&& other) noexcept;
    SectionTexts& operator=(SectionTexts&& other) noexcept;
    SectionTexts(const SectionTexts&) = delete;
    SectionTexts& operator=(const SectionTexts&) = delete;

    // The texts go to (and are read from) the scratch file `path`: opened
    // now when it exists, made by the first text otherwise.
    void keepIn(const std::string& path);
    // A new text, which `write` writes as a value at `depth` of the
    // document (1: the value of one of its keys); a file that cannot be
    // written stops the run naming it.
    Place add(const std::function<void(JsonText&)>& write, int depth = 1);
    // The text at `place`, as one value of `out`, in pieces.
    void copy(const Place& place, JsonText& out) const;

private:
    void putAtEnd(std::string_view piece);

    std::string path_;
    int file_ = -1;
    std::uint64_t end_ = 0;
    std::string memory_;
};

}  // namespace bridge
