/*
 * Carries out the report tool's commands, from an input file to text, a web page, CSV files,
 * diagrams or a PDF. Each command passes run() a Reads value, which says what kinds of file it
 * accepts, and a lambda that makes the output. run() opens the file, has readInput() pick the
 * reader for its kind, calls the lambda on the resulting Input and turns exceptions into a message
 * and an exit status. Output is written only inside the lambda, so a failed read leaves the output
 * untouched.
 */
#include "report_tool/report_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>

#include "common/message_text.h"
#include "report_tool/csv_export.h"
#include "report_tool/design_report_reader.h"
#include "report_tool/diagrams.h"
#include "report_tool/html_page.h"
#include "report_tool/influence_diagrams.h"
#include "report_tool/input_file.h"
#include "report_tool/output_files.h"
#include "report_tool/output_folder.h"
#include "report_tool/report_error.h"
#include "report_tool/report_model.h"
#include "report_tool/results_reader.h"
#include "report_tool/results_tables.h"
#include "report_tool/text_view.h"

namespace bridge::report {

namespace {

// What a command was given, read: its tables, and a results file's
// document beside them.
struct Input {
    ParsedReport report;
    // Set only for a results file; `report` is filled for every kind, so code that needs just the
    // tables need not look here.
    std::optional<ResultsDocument> results;
};

// The kinds of file a command reads.
struct Reads {
    // Shown in the message about a file of the wrong kind, with the option where that narrows what
    // is read ("plot --influence").
    const char* command;
    bool results;        // besides reports
    bool designReports;  // besides reports
    bool reports = true;
    // Passed to readResults() alone; it has no effect on reports and design reports.
    InfluenceWanted influence = {};
};

// A file of a kind the command does not read.
class NotRead : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command line the file cannot serve (a joint it does not have).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No command here sets both `results` and `designReports`, so that pair has no wording of its own.
std::string whatItReads(const Reads& reads) {
    if (!reads.reports) return "a results file";
    if (reads.results) return "a report or a results file";
    if (reads.designReports) return "a report or a design report";
    return "a report";
}

// Throws NotRead before any reader runs, so a file of the wrong kind is named as such instead of
// failing as a damaged one.
Input readInput(InputFile& file, const Reads& reads) {
    const bool read = file.kind() == InputKind::Report          ? reads.reports
                      : file.kind() == InputKind::Results       ? reads.results
                                                                : reads.designReports;
    if (!read) {
        throw NotRead(quotedName(file.path()) + " is " + inputKindName(file.kind()) + ": " + reads.command +
                      " reads " + whatItReads(reads));
    }
    Input input;
    switch (file.kind()) {
        case InputKind::Report: input.report = parseReport(decodeReport(file.bytes())); break;
        case InputKind::DesignReport: input.report = parseDesignReport(file.bytes()); break;
        case InputKind::Results:
            // The tables are derived from the document, so it has to be read first; the commands
            // then find them in `report` as for any other kind.
            input.results = readResults(file.stream(), reads.influence);
            input.report = reportOfResults(*input.results);
            break;
    }
    return input;
}

// A line of the tool's on standard error, after everything it has written
// on standard output, so that it always starts a line of its own.
void say(const std::string& text) {
    std::fflush(stdout);
    std::cerr << "orvald-report: " << text << std::endl;
}

// Only exactly one takes the singular: "1 CSV file", but "0 CSV files" and "3 CSV files".
std::string counted(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A stopped run is a note, not a failure: the exit status stays kExitDone. A results file has no
// stop line to name, so its wording leaves the line out.
void noteStop(const std::string& path, const ParsedReport& report) {
    if (!report.stopMessage) return;
    if (report.source == ReportSource::Results) {
        say("note: the run stopped (" + quotedName(path) + ": " + *report.stopMessage +
            "); the tables are those the results file holds before its stop");
        return;
    }
    say("note: the run stopped (" + quotedName(path) + ", line " + std::to_string(report.stopLine) + ": " +
        *report.stopMessage + "); the tables are those the report holds before its stop");
}

// Runs a command on the file it reads, turning its failures into a message
// and a status. The command returns what it wrote, said once it is done
// (empty: nothing to say).
int run(const std::string& path, const Reads& reads, const std::function<std::string(const Input&)>& command) {
    // Declared outside the try so that the handlers can see it. It stays empty if opening the file
    // throws, and a ReportError is worded for a design report only once the kind is known.
    std::optional<InputKind> kind;
    try {
        InputFile file(path);
        kind = file.kind();
        const Input input = readInput(file, reads);
        const std::string wrote = command(input);
        // Reached only when the command has not thrown, so neither this message nor the stop note
        // follows a failed output.
        if (!wrote.empty()) say(wrote);
        noteStop(path, input.report);
        return kExitDone;
    } catch (const ReportError& error) {
        const char* what = kind == InputKind::DesignReport ? "a design report" : "a report";
        say(quotedName(path) + " is not " + what + " these programs wrote, or it is cut short: " + error.what());
        return kExitNotAReport;
    } catch (const ResultsError& error) {
        say(quotedName(path) + " is not a results file these programs wrote, or it is cut short: " + error.what());
        return kExitNotAReport;
    } catch (const NotRead& error) {
        say(error.what());
        return kExitNotAReport;
    } catch (const UsageError& error) {
        say(error.what());
        return kExitUsage;
    } catch (const RefusedOutput& error) {
        say(error.what());
        return kExitUsage;
    } catch (const std::exception& error) {
        // A file that cannot be read or written (FileError), or an output
        // that cannot be made.
        say(error.what());
        // This handler has to stay last: the exceptions caught above also derive from
        // std::exception, and placed earlier it would give them all this status.
        return kExitFileError;
    }
}

// Each diagram gives two entries with the same stem, its SVG and then its PNG, so three diagrams
// make six files.
std::vector<OutputFile> diagramFiles(const std::vector<Diagram>& diagrams) {
    std::vector<OutputFile> files;
    for (const Diagram& diagram : diagrams) {
        files.push_back({diagram.name + ".svg", diagramSvg(diagram)});
        files.push_back({diagram.name + ".png", diagramPng(diagram)});
    }
    return files;
}

// Needs `input.results` to be set, since it is dereferenced without a test; plotCommand() sees to
// that through its Reads. Joints count from 1: with a jointCount of 5, 0 and 6 are refused. The
// error leaves before plotCommand() writes anything, even when earlier joints were good.
std::vector<Diagram> influenceOf(const Input& input, const std::vector<int>& joints, const DiagramOptions& drawing) {
    std::vector<Diagram> diagrams;
    const int count = input.report.bridge.jointCount;
    for (const int joint : joints) {
        if (joint < 1 || joint > count) {
            throw UsageError("--influence " + std::to_string(joint) + ": the bridge has joints 1 to " +
                             std::to_string(count));
        }
        for (Diagram& diagram : influenceDiagrams(*input.results, input.report, joint, drawing)) {
            diagrams.push_back(std::move(diagram));
        }
    }
    return diagrams;
}

}  // namespace

int viewCommand(const std::string& path, Attributes attributes) {
    // A results file has no printed lines, and lines are all that this command shows, so it is not
    // accepted. The lambda can capture by reference because run() calls it before returning.
    return run(path, {.command = "view", .results = false, .designReports = true}, [&](const Input& input) {
        // Auto comes down to styled only when standard output is a terminal; a pipe or a
        // redirected file gets the unstyled text.
        const bool styled = attributes == Attributes::Always ||
                            (attributes == Attributes::Auto && ::isatty(STDOUT_FILENO) == 1);
        const std::string text = renderText(input.report.lines, styled);
        // A failed write may leave nothing for fflush to fail on: both count.
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        // After a short fwrite the fflush is skipped, so errno is not overwritten by a second call
        // before the message is made.
        if (!written || std::fflush(stdout) != 0) {
            throw FileError(std::string("cannot write the report to standard output: ") + std::strerror(errno));
        }
        return std::string();  // the text is what it wrote
    });
}

int htmlCommand(const std::string& path, const std::string& out, const DiagramOptions& drawing) {
    return run(path, {.command = "html", .results = false, .designReports = true}, [&](const Input& input) {
        // The page and its diagrams are built in full before writeOutputFile() is entered, so a
        // failure while building them does not touch `out`. The input's path goes along because
        // the tool does not write over the report it reads.
        writeOutputFile(out, htmlPage(input.report, buildDiagrams(input.report, drawing)), path);
        return "wrote the web page " + quotedName(out);
    });
}

int csvCommand(const std::string& path, const std::string& folder) {
    // Influence lines are asked for at every joint because they are exported too; a printed report
    // is read without regard to this setting.
    const Reads reads{.command = "csv",
                      .results = true,
                      .designReports = false,
                      .influence = {.lines = InfluenceWanted::Lines::All, .joints = {}}};
    return run(path, reads, [&](const Input& input) {
        std::vector<OutputFile> files = csvFiles(input.report);
        // A report gives only the files of its tables; a results file adds those of its influence
        // lines to the same list, so the count in the message covers both.
        if (input.results) {
            for (OutputFile& file : influenceCsvFiles(*input.results)) files.push_back(std::move(file));
        }
        writeOutputFolder(folder, files, path);
        return "wrote " + counted(files.size(), "CSV file", "CSV files") + " to " + quotedName(folder);
    });
}

int plotCommand(const std::string& path, const std::string& folder, const DiagramOptions& drawing,
                const std::vector<int>& influenceJoints) {
    // Without joints the diagrams come from the tables alone, so reports and results files both
    // serve and no influence lines are requested here.
    Reads reads{.command = "plot", .results = true, .designReports = false};
    // With joints only a results file will do. Turning reports off makes readInput() reject them,
    // which is what lets influenceOf() rely on the results document.
    if (!influenceJoints.empty()) {
        // Only the lines asked for are kept of what may be millions.
        reads = {.command = "plot --influence",
                 .results = true,
                 .designReports = false,
                 .reports = false,
                 .influence = {.lines = InfluenceWanted::Lines::OfJoints, .joints = influenceJoints}};
    }
    return run(path, reads, [&](const Input& input) {
        // This has to test the same condition that chose `reads` above; otherwise influenceOf()
        // could be called on a printed report.
        const std::vector<Diagram> diagrams = influenceJoints.empty() ? buildDiagrams(input.report, drawing)
                                                                      : influenceOf(input, influenceJoints, drawing);
        writeOutputFolder(folder, diagramFiles(diagrams), path);
        // Having nothing to draw is no failure: the folder is still passed to writeOutputFolder()
        // with an empty list, and the status is kExitDone.
        if (diagrams.empty()) {
            return "wrote no diagram to " + quotedName(folder) + ": the " +
                   (input.results ? "results file" : "report") + " holds no table to draw";
        }
        return "wrote " + counted(diagrams.size(), "diagram", "diagrams") + " to " + quotedName(folder) +
               ", each as SVG and PNG";
    });
}

int pdfCommand(const std::string& path, const std::string& out, Paper paper, const DiagramOptions& drawing) {
    // Both the lines and the tables of the input are used here, the tables through
    // buildDiagrams(), so a results file, which has no lines, is turned away.
    return run(path, {.command = "pdf", .results = false, .designReports = true}, [&](const Input& input) {
        writeOutputFile(out, pdfDocument(input.report, buildDiagrams(input.report, drawing), paper), path);
        return "wrote the PDF " + quotedName(out);
    });
}

}  // namespace bridge::report
