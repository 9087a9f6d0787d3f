// Fuzz target: any input data file either reads into a model or stops with
// an InputError; nothing else may escape (a table index outside its bounds
// would mean a missing check).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/input_channel.h"
#include "common/report_channel.h"
#include "model/bridge_model.h"
#include "model/input_reader.h"
#include "model/members_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bridge;
    BridgeModel model;
    MembersFile members;  // memory only
    InputChannel input;
    ReportChannel report;
    input.openText("fuzz.dat", std::string(reinterpret_cast<const char*>(data), size));
    report.openMemory();
    ModelReading reading{input, report, members, model, "fuzz.dat", "01-01-2026"};
    try {
        readBridgeModel(reading);
    } catch (const RunStop&) {
        // A clear stop is the expected outcome for a malformed file.
    } catch (...) {
        std::abort();
    }
    return 0;
}
