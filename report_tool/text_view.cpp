/*
 * Joins the lines into one string with a newline after each, taking either a line's plain text or
 * its runs, where a styled run is closed by its own reset before the next begins.
 */
#include "report_tool/text_view.h"

namespace bridge::report {

std::string renderText(const std::vector<ReportLine>& lines, bool attributes) {
    std::string out;
    for (const ReportLine& line : lines) {
        if (!attributes) {
            out += line.text;
        } else {
            for (const TextRun& run : line.runs) {
                const bool styled = run.bold || run.underline;
                if (styled) out += run.bold && run.underline ? "\x1b[1;4m" : run.bold ? "\x1b[1m" : "\x1b[4m";
                out += run.text;
                if (styled) out += "\x1b[0m";
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace bridge::report
