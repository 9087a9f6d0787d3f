#pragma once
// The tool's commands, each from the file it reads to its output. Every
// command reads the whole file first; nothing is written for one that does
// not read. The file is told by its content (report_tool/input_file.h):
// csv and plot read a report or a results file, html, pdf and view a
// report or a design report.

#include <string>
#include <vector>

#include "report_tool/diagrams.h"
#include "report_tool/pdf_document.h"

namespace bridge::report {

enum class Attributes { Auto, Always, Never };

// Exit statuses of orvald-report.
constexpr int kExitDone = 0;
constexpr int kExitNotAReport = 1;  // cut short, or not a file of these programs that the command reads
constexpr int kExitUsage = 2;       // the command line, or an output it names that is not written over
constexpr int kExitFileError = 3;   // a file that cannot be read or written

int viewCommand(const std::string& report, Attributes attributes);
int htmlCommand(const std::string& report, const std::string& out, const DiagramOptions& drawing);
int csvCommand(const std::string& report, const std::string& folder);
// With `influenceJoints`, only the influence lines of those joints (a
// results file's).
int plotCommand(const std::string& report, const std::string& folder, const DiagramOptions& drawing,
                const std::vector<int>& influenceJoints = {});
int pdfCommand(const std::string& report, const std::string& out, Paper paper, const DiagramOptions& drawing);

}  // namespace bridge::report
