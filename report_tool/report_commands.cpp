#include "report_tool/report_commands.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>

#include "report_tool/csv_export.h"
#include "report_tool/diagrams.h"
#include "report_tool/html_page.h"
#include "report_tool/output_files.h"
#include "report_tool/report_error.h"
#include "report_tool/report_model.h"
#include "report_tool/text_view.h"

namespace bridge::report {

namespace {

ParsedReport readReport(const std::string& path) {
    return parseReport(decodeReport(readReportFile(path)));
}

// Runs a command on a report, turning its failures into a message and a status.
int run(const std::string& path, const std::function<void(const ParsedReport&)>& command) {
    try {
        const ParsedReport report = readReport(path);
        if (report.stopMessage) {
            std::cerr << "orvald-report: note: the run stopped (\"" << path << "\", line " << report.stopLine
                      << ": " << *report.stopMessage << "); the tables before it are complete\n";
        }
        command(report);
        return kExitDone;
    } catch (const ReportError& error) {
        std::cerr << "orvald-report: \"" << path << "\" is not a report these programs wrote, or it is cut short: "
                  << error.what() << "\n";
        return kExitNotAReport;
    } catch (const std::exception& error) {
        // A file that cannot be read or written (FileError), or an output
        // that cannot be made.
        std::cerr << "orvald-report: " << error.what() << "\n";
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
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0) throw FileError("cannot write the report to standard output");
    });
}

int htmlCommand(const std::string& path, const std::string& out, const DiagramOptions& drawing) {
    return run(path, [&](const ParsedReport& report) {
        writeOutputFile(out, htmlPage(report, buildDiagrams(report, drawing)), path);
    });
}

int csvCommand(const std::string& path, const std::string& folder) {
    return run(path, [&](const ParsedReport& report) { writeOutputFiles(folder, csvFiles(report), path); });
}

int plotCommand(const std::string& path, const std::string& folder, const DiagramOptions& drawing) {
    return run(path, [&](const ParsedReport& report) {
        const std::vector<Diagram> diagrams = buildDiagrams(report, drawing);
        if (diagrams.empty()) std::cerr << "orvald-report: note: the report holds no table to draw\n";
        writeOutputFiles(folder, diagramFiles(diagrams), path);
    });
}

int pdfCommand(const std::string& path, const std::string& out, Paper paper, const DiagramOptions& drawing) {
    return run(path, [&](const ParsedReport& report) {
        writeOutputFile(out, pdfDocument(report, buildDiagrams(report, drawing), paper), path);
    });
}

}  // namespace bridge::report
