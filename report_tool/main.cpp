#include <cstdio>
#include "report_tool/report_model.h"
#include "report_tool/report_error.h"
int main(int argc, char** argv) {
    using namespace bridge::report;
    try {
        auto rep = parseReport(decodeReport(readReportFile(argv[1])));
        for (auto& t : rep.tables) std::printf("%s %zu rows (heading %zu first %zu)\n", t.name.c_str(), t.rows.size(), t.headingLine+1, t.firstRowLine+1);
        if (rep.stopMessage) std::printf("stopped: %s\n", rep.stopMessage->c_str());
    } catch (const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); return 1; }
    (void)argc;
}
