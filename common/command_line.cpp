#include "common/command_line.h"

#include <CLI/CLI.hpp>

#include "common/console.h"
#include "common/exit_status.h"

namespace bridge {

namespace {

// An empty name would be asked again at the console; on the command line it
// is a mistake.
const CLI::Validator kNotEmpty(
    [](std::string& value) { return value.empty() ? std::string("the file name is empty") : std::string(); },
    "", "not empty");

std::string helpFooter(const ProgramUsage& usage) {
    std::string footer =
        "Without options " + usage.name +
        " shows its start-up screen and asks its questions at the console.\n"
        "With --input and --report it asks nothing and writes exactly the report the\n"
        "console dialogue writes with the same answers.\n\n";
    footer += kExitStatusHelp;
    footer += "\nExample:\n  " + usage.example + "\n";
    return footer;
}

// The design options and their help texts.
void addDesignOptions(CLI::App& app, DesignOptions& design) {
    app.add_flag("--influence-lines", design.influenceLines,
                 "also write to the results file the influence\n"
                 "lines of every moment point's moment, the\n"
                 "shears beside it and every reaction\n"
                 "(needs --results)");
    app.add_flag("--critical-placement", design.criticalPlacement,
                 "also write to the results file, beside every\n"
                 "truck extreme, the extreme with an axle\n"
                 "placed exactly on each result point\n"
                 "(needs --results)");
    app.add_flag("--deflections", design.deflections,
                 "also write to the results file every moment\n"
                 "point's largest and smallest deflection (mm)\n"
                 "under every truck (needs --results)");
    app.add_option("--combinations", design.combinationsFileName,
                   "combine the load effects by the factors of\n"
                   "this file, into the results file and the\n"
                   "design report (needs one of them)")
        ->check(kNotEmpty)
        ->type_name("FILE");
    app.add_option("--design-report", design.designReportFileName,
                   "also write the governing design values as\n"
                   "plain text to this file, written beside its\n"
                   "name and moved onto it at the end")
        ->check(kNotEmpty)
        ->type_name("FILE");
}

// Each design option writes somewhere: one whose only place is the results
// file is refused without it, naming the option.
void refuseDesignOptionsWithoutOutput(const BatchAnswers& a) {
    const DesignOptions& d = a.design;
    const bool results = !a.resultsFileName.empty();
    const struct {
        bool given;
        const char* option;
    } resultsOnly[] = {{d.influenceLines, "--influence-lines"},
                       {d.criticalPlacement, "--critical-placement"},
                       {d.deflections, "--deflections"}};
    for (const auto& option : resultsOnly) {
        if (option.given && !results) {
            throw CLI::ValidationError(option.option,
                                       "needs --results FILE.json: its tables are written to the "
                                       "results file only");
        }
    }
    if (!d.combinationsFileName.empty() && !results && d.designReportFileName.empty()) {
        throw CLI::ValidationError("--combinations",
                                   "needs --results FILE.json or --design-report FILE: the "
                                   "combinations are written there only");
    }
}

}  // namespace

CommandLine readCommandLine(int argc, char** argv, const ProgramUsage& usage) {
    CommandLine line;
    if (argc <= 1) return line;

    CLI::App app{usage.purpose, usage.name};
    app.footer(helpFooter(usage));
    app.set_version_flag("--version", usage.name + " " + kProgramVersion);
    BatchAnswers& a = line.answers;
    CLI::Option* input = app.add_option("--input", a.inputFileName, "the input data file")
                             ->check(kNotEmpty)
                             ->type_name("FILE");
    CLI::Option* report =
        app.add_option("--report", a.reportFileName,
                       "the report file, written beside its name and moved onto it at the end")
            ->check(kNotEmpty)
            ->type_name("FILE");
    app.add_option("--results", a.resultsFileName,
                       "also write every table of the run as numbers (JSON) to this file")
            ->check(kNotEmpty)
            ->type_name("FILE.json");
    addDesignOptions(app, a.design);
    // Any option makes a batch run, which needs both names.
    input->required();
    report->required();
    std::string nodal;
    if (usage.nodalMoments) {
        app.add_option("--nodal-moments", nodal,
                       "lane loading's question for the moments at every joint, answered\n"
                       "(needed when the input data file asks for lane loading)")
            ->check(CLI::IsMember({"yes", "no"}, CLI::ignore_case));
    }
    try {
        app.parse(argc, argv);
        refuseDesignOptionsWithoutOutput(a);
    } catch (const CLI::Success& done) {
        line.endNow = true;
        line.exitStatus = app.exit(done);
        return line;
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        line.endNow = true;
        line.exitStatus = kExitCommandLine;
        return line;
    }
    a.active = true;
    // The check takes the word in any case and leaves it as given.
    if (!nodal.empty()) a.nodalMoments = upperCase(nodal) == "YES" ? 'Y' : 'N';
    return line;
}

}  // namespace bridge
