// orvald-report: the report of a run as text, web page, PDF, CSV or diagrams.
#include <cctype>

#include <CLI/CLI.hpp>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "common/process_setup.h"
#include "report_tool/report_commands.h"

// Declares the subcommands, parses the command line, runs the one command chosen and returns its
// status. Command line errors end before any command runs, so no report is opened for them.
int main(int argc, char** argv) {
    using namespace bridge::report;
    // A reader that goes away is a write error (SIGPIPE ignored); a stop
    // signal removes the temporary files and leaves the earlier outputs.
    bridge::prepareProcess("orvald-report: ");
    // The statuses listed here are a promise to scripts; keep the text in step with what the
    // commands and the error handling below return.
    CLI::App app{"Reads a report of ORVALDA1/ORVALDA2 or ORVALDB (never the input file) and shows it\n"
                 "as text, a web page or a PDF, writes its tables as CSV and its envelopes as diagrams.\n"
                 "csv and plot also read a results file (--results), html, pdf and view a design report\n"
                 "(--design-report), each told by its content.\n"
                 "Exit status: 0 done, 1 not a file of these programs that the command reads (or cut\n"
                 "short), 2 command line (or an output it\n"
                 "names that is the report, or a folder holding files the tool did not write), 3 file error\n"
                 "(a pipe whose reader went away too); 130 interrupted by SIGINT, 143 by SIGTERM, 129 by\n"
                 "SIGHUP (128 + the signal's number): no temporary file stays, an earlier output stays as\n"
                 "it was or, once a folder's new files are going in place, is wholly the new one, and\n"
                 "standard error says \"orvald-report: interrupted (SIGINT)\".",
                 "orvald-report"};
    app.set_version_flag("--version", "orvald-report 1.0");
    // One subcommand is required, which the choice of command below relies on: when the other four
    // were not parsed, it must be pdf.
    app.require_subcommand(1);
    // The subcommands share these variables. That works because one of them runs, and the starting
    // values are what holds when an option is not given.
    std::string report;
    std::string out;
    std::string attributes = "auto";
    std::string paper = "a4";
    DiagramOptions drawing;
    std::vector<int> influence;

    CLI::App* view = app.add_subcommand("view", "print the report (or a design report) as UTF-8 text");
    view->add_option("REPORT", report, "report file or design report")->required();
    // The check accepts any letter case but leaves the word as typed, so "ALWAYS" passes here and
    // is lowered after parsing.
    view->add_option("--attributes", attributes, "bold and underline as terminal attributes: auto (on a terminal), always, never")
        ->check(CLI::IsMember({"auto", "always", "never"}, CLI::ignore_case));
    CLI::App* html = app.add_subcommand("html", "write the report (or a design report) as one self-contained web page");
    html->add_option("REPORT", report, "report file or design report")->required();
    html->add_option("OUT", out, "the page to write (OUT.html)")->required();
    CLI::App* csv = app.add_subcommand("csv", "write one CSV file per table into a folder");
    csv->add_option("REPORT", report, "report file or results file")->required();
    csv->add_option("DIR", out, "folder for the CSV files (made when missing)")->required();
    CLI::App* plot = app.add_subcommand("plot", "write the diagrams as SVG and PNG into a folder");
    plot->add_option("REPORT", report, "report file or results file")->required();
    plot->add_option("DIR", out, "folder for the diagrams (made when missing)")->required();
    // Collects joint numbers in a list; it stays empty when the option is absent, and plotCommand
    // gets it either way.
    plot->add_option("--influence", influence,
                     "draw only the influence lines of this joint (a results file written with --influence-lines):\n"
                     "its moment, the shears beside it and, at a support, its reaction; may be given again")
        ->type_name("JOINT");
    CLI::App* pdf = app.add_subcommand("pdf", "write the report and its diagrams (or a design report) as a printable PDF");
    pdf->add_option("REPORT", report, "report file or design report")->required();
    pdf->add_option("OUT", out, "the PDF to write (OUT.pdf)")->required();
    pdf->add_option("--paper", paper, "page size: a4 or letter (66 lines a page either way)")
        ->check(CLI::IsMember({"a4", "letter"}, CLI::ignore_case));
    // The three commands that take drawing options set the same flag; view and csv do not offer
    // it.
    for (CLI::App* drawn : {html, plot, pdf}) {
        drawn->add_flag("--sagging-down", drawing.saggingDown,
                        "draw sagging (positive) moments below the zero line, as many engineers draw them");
    }

    // CLI11 reports --help and --version by throwing Success, which derives from ParseError. Its
    // handler must therefore come first, or asking for help would end as a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        // Called for the message it prints. Its return value is dropped, because CLI11 has error
        // codes of its own and the help text promises 2.
        app.exit(error);
        return kExitUsage;
    }
    for (std::string* word : {&attributes, &paper}) {
        // Goes through unsigned char because tolower is undefined for negative values other than
        // EOF, which a plain char can hold.
        for (char& c : *word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Anything but "always" and "never" means auto; the check on the option has already refused
    // other words.
    const Attributes styled = attributes == "always" ? Attributes::Always
                              : attributes == "never" ? Attributes::Never
                                                      : Attributes::Auto;
    // The status is kept in a variable so that the libraries can be released after the command has
    // finished and before the program returns.
    const int status = view->parsed()   ? viewCommand(report, styled)
                       : html->parsed() ? htmlCommand(report, out, drawing)
                       : csv->parsed()  ? csvCommand(report, out)
                       : plot->parsed() ? plotCommand(report, out, drawing, influence)
                                        : pdfCommand(report, out, paper == "letter" ? Paper::Letter : Paper::A4, drawing);
    // The font caches cairo and fontconfig keep for the process, released so
    // that a leak checker sees only real leaks.
    cairo_debug_reset_static_data();
    // Must follow the cairo reset: cairo's font caches hold fontconfig objects, which have to be
    // let go before fontconfig shuts down.
    FcFini();
    return status;
}
