#pragma once
// The tool's commands, each from a report file to its output. Every command
// reads the whole report first; nothing is written for a report that does
// not read.

#include <string>

#include "report_tool/diagrams.h"
#include "report_tool/pdf_document.h"

namespace bridge::report {

enum class Attributes { Auto, Always, Never };

// Exit statuses of orvald-report.
constexpr int kExitDone = 0;
constexpr int kExitNotAReport = 1;  // cut short, or not a report of these programs
constexpr int kExitUsage = 2;       // the command line, or an output it names that is not written over
constexpr int kExitFileError = 3;   // a file that cannot be read or written

int viewCommand(const std::string& report, Attributes attributes);
int htmlCommand(const std::string& report, const std::string& out, const DiagramOptions& drawing);
int csvCommand(const std::string& report, const std::string& folder);
int plotCommand(const std::string& report, const std::string& folder, const DiagramOptions& drawing);
int pdfCommand(const std::string& report, const std::string& out, Paper paper, const DiagramOptions& drawing);

}  // namespace bridge::report
