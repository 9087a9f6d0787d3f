// Formats report numbers in a loop so that callgrind can count the
// instructions each one costs (bench/count_instructions.sh runs it):
//   format_bench template ROWS   envelope moment rows: 1 integer, 5 reals
//   format_bench free COUNT      reals in free form, of every magnitude
// The values are made before the first number is formatted, so counting
// only inside formatTemplate or freeForm counts the formatting alone.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/free_form.h"
#include "common/report_texts/program_a_templates.h"
#include "common/template_format.h"

namespace {

using namespace bridge;

// A fixed sequence, so that every run formats the same numbers.
struct Lcg {
    std::uint64_t state = 12345;
    double next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    float between(double low, double high) { return static_cast<float>(low + (high - low) * next()); }
};

// Moments of tens to tens of thousands of kN ft at positions along 1000 ft.
std::vector<std::vector<FieldValue>> momentRows(int count) {
    Lcg random;
    std::vector<std::vector<FieldValue>> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows.push_back({long{i % 100}, random.between(0, 1000), random.between(0, 30000),
                        random.between(0, 1000), random.between(-30000, 0), random.between(0, 1000)});
    }
    return rows;
}

// Magnitudes from 1e-6 to 1e9, either sign.
std::vector<float> freeFormValues(int count) {
    Lcg random;
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float magnitude = static_cast<float>(std::pow(10.0, -6.0 + 15.0 * random.next()));
        values.push_back(random.next() < 0.5 ? -magnitude : magnitude);
    }
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "template") != 0 && std::strcmp(argv[1], "free") != 0)) {
        std::fprintf(stderr, "usage: format_bench template|free COUNT\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    std::size_t characters = 0;
    if (std::strcmp(argv[1], "template") == 0) {
        for (const std::vector<FieldValue>& row : momentRows(count)) {
            characters += formatTemplate(fmtPointMomentRow, row).size();
        }
    } else {
        for (float value : freeFormValues(count)) characters += freeForm(value).size();
    }
    // Printed so that the formatting cannot be left out.
    std::printf("%zu characters\n", characters);
    return 0;
}
