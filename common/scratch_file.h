#pragma once
// Binary scratch files: opened for reading and writing, created when missing,
// an existing file kept and overwritten in place; values little-endian on
// every host.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bridge {

// The scratch files of the programs, each in the run's own folder
// (common/run_folder.h): MEMBERS, the position files of the
// British-loading program (ARCON$ only in a batch run that asks for its
// results), RESULTS$, the results document ORVALDA1 hands to ORVALDA2
// when the run builds one without a results file (for its combinations
// and design report), and SECTIONS$, the texts of the results document's
// large sections (common/section_texts.h).
inline const std::vector<std::string> kScratchFileNames = {"MEMBERS", "ARMOM$",   "ARSHR$",  "AREAC$",
                                                           "ARCON$",  "RESULTS$", "SECTIONS$"};
inline const std::string kHandedResultsFileName = "RESULTS$";
inline const std::string kSectionTextsFileName = "SECTIONS$";

// Opens or creates `path` for reading and writing; a file that cannot be
// opened stops the run. An existing file keeps its contents, unless `fresh`
// asks for it to be emptied first.
std::FILE* openScratchFile(const std::string& path, bool fresh = false);
// Closes the file if it is open and clears the handle.
void closeScratchFile(std::FILE*& file);

// A scratch file written whole with `bytes`, and read back whole; a file
// that cannot be written or read stops the run naming it.
void writeWholeScratchFile(const std::string& path, const std::string& bytes);
std::string readWholeScratchFile(const std::string& path);

inline void putLittleEndian16(unsigned char* out, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    out[0] = static_cast<unsigned char>(bits & 0xFFu);
    out[1] = static_cast<unsigned char>(bits >> 8);
}

inline std::int16_t getLittleEndian16(const unsigned char* in) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}

inline void putLittleEndianReal(unsigned char* out, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFFu);
}

inline float getLittleEndianReal(const unsigned char* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace bridge
