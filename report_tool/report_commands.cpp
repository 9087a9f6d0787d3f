#include "report_tool/report_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>

#include "common/message_text.h"
#include "report_tool/csv_export.h"
#include "report_tool/diagrams.h"
#include "report_tool/html_page.h"
#include "report_tool/output_files.h"
#include "report_tool/output_folder.h"
#include "report_tool/report_error.h"
#include "report_tool/report_model.h"
#include "report_tool/text_view.h"

namespace bridge::report {

namespace {

ParsedReport readReport(const std::string& path) {
    return parseReport(decodeReport(readReportFile(path)));
}

// A line of the tool's on standard error, after everything it has written
// on standard output, so that it always starts a line of its own.
void say(const std::string& text) {
    std::fflush(stdout);
    std::cerr << "orvald-report: " << text << std::endl;
}

std::string counted(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Runs a command on a report, turning its failures into a message and a
// status. The command returns what it wrote, said once it is done (empty:
// nothing to say).
int run(const std::string& path, const std::function<std::string(const ParsedReport&)>& command) {
    try {
        const ParsedReport report = readReport(path);
        const std::string wrote = command(report);
        if (!wrote.empty()) say(wrote);
        if (report.stopMessage) {
            say("note: the run stopped (" + quotedName(path) + ", line " + std::to_string(report.stopLine) + ": " +
                *report.stopMessage + "); the tables are those the report holds before its stop");
        }
        return kExitDone;
    } catch (const ReportError& error) {
        say(quotedName(path) + " is not a report these programs wrote, or it is cut short: " + error.what());
        return kExitNotAReport;
    } catch (const RefusedOutput& error) {
        say(error.what());
        return kExitUsage;
    } catch (const std::exception& error) {
        // A file that cannot be read or written (FileError), or an output
        // that cannot be made.
        say(error.what());
        return kExitFileError;
    }
}

std::vector<OutputFile> diagramFiles(const std::vector<Diagram>& diagrams) {
    std::vector<OutputFile> files;
    for (const Diagram& diagram : diagrams) {
        files.push_back({diagram.name + ".svg", diagramSvg(diagram)});
        files.push_back({diagram.name + ".png", diagramPng(diagram)});
    }
    return files;
}

}  // namespace

int viewCommand(const std::string& path, Attributes attributes) {
    return run(path, [&](const ParsedReport& report) {
        const bool styled = attributes == Attributes::Always ||
                            (attributes == Attributes::Auto && ::isatty(STDOUT_FILENO) == 1);
        const std::string text = renderText(report.lines, styled);
        // A failed write may leave nothing for fflush to fail on: both count.
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        if (!written || std::fflush(stdout) != 0) {
            throw FileError(std::string("cannot write the report to standard output: ") + std::strerror(errno));
        }
        return std::string();  // the text is what it wrote
    });
}

int htmlCommand(const std::string& path, const std::string& out, const DiagramOptions& drawing) {
    return run(path, [&](const ParsedReport& report) {
        writeOutputFile(out, htmlPage(report, buildDiagrams(report, drawing)), path);
        return "wrote the web page " + quotedName(out);
    });
}

int csvCommand(const std::string& path, const std::string& folder) {
    return run(path, [&](const ParsedReport& report) {
        const std::vector<OutputFile> files = csvFiles(report);
        writeOutputFolder(folder, files, path);
        return "wrote " + counted(files.size(), "CSV file", "CSV files") + " to " + quotedName(folder);
    });
}

int plotCommand(const std::string& path, const std::string& folder, const DiagramOptions& drawing) {
    return run(path, [&](const ParsedReport& report) {
        const std::vector<Diagram> diagrams = buildDiagrams(report, drawing);
        writeOutputFolder(folder, diagramFiles(diagrams), path);
        if (diagrams.empty()) return "wrote no diagram to " + quotedName(folder) + ": the report holds no table to draw";
        return "wrote " + counted(diagrams.size(), "diagram", "diagrams") + " to " + quotedName(folder) +
               ", each as SVG and PNG";
    });
}

int pdfCommand(const std::string& path, const std::string& out, Paper paper, const DiagramOptions& drawing) {
    return run(path, [&](const ParsedReport& report) {
        writeOutputFile(out, pdfDocument(report, buildDiagrams(report, drawing), paper), path);
        return "wrote the PDF " + quotedName(out);
    });
}

}  // namespace bridge::report
