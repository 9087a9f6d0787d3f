/*
 * Turns argv into a CommandLine by declaring the options to CLI11, parsing, and then applying
 * rules that the parser is not told about. Most options are bound to fields of the answers, so
 * parsing fills these in place; the --check file and the yes/no word land in local strings and are
 * carried over after a successful parse. Exclusions between options are declared before parsing,
 * while missing companions are found after it and thrown as CLI11's own errors, so both kinds of
 * mistake end in the same handler. A caller has to look at endNow before it uses the answers.
 */
#include "common/command_line.h"

#include <CLI/CLI.hpp>

#include <vector>

#include "common/console.h"
#include "common/exit_status.h"

namespace bridge {

namespace {

// An empty name would be asked again at the console; on the command line it
// is a mistake.
const CLI::Validator kNotEmpty(
    [](std::string& value) { return value.empty() ? std::string("the file name is empty") : std::string(); },
    "", "not empty");

// The sketch's format comes from its name.
const CLI::Validator kSketchName(
    [](std::string& value) {
        // Only this copy is changed, so "Model.Svg" passes and the name stays as typed.
        const std::string upper = upperCase(value);
        const auto endsWith = [&upper](const std::string& end) {
            // The strict comparison keeps the subtraction from wrapping on short names and refuses
            // a bare ending: ".svg" has 4 characters, not more than 4, while "a.svg" has 5 and is
            // compared from position 1.
            return upper.size() > end.size() && upper.compare(upper.size() - end.size(), end.size(), end) == 0;
        };
        // To CLI11 an empty string means accepted; other text is the error message.
        return endsWith(".SVG") || endsWith(".PNG")
                   ? std::string()
                   : std::string("the sketch's name must end in .svg or .png");
    },
    "", "svg or png");

std::string helpFooter(const ProgramUsage& usage) {
    std::string footer =
        "Without options " + usage.name +
        " shows its start-up screen and asks its questions at the console.\n"
        "With --input and --report it asks nothing and writes exactly the report the\n"
        "console dialogue writes with the same answers. With --check FILE it reads and\n"
        "checks the input data file as a run would, analyses nothing and writes no\n"
        "report: it describes the model in plain words and names every problem with its\n"
        "line, and ends with the exit status the run would have for them.\n\n";
    footer += kExitStatusHelp;
    footer += "\nExample:\n  " + usage.example + "\n";
    return footer;
}

// The design options and their help texts.
std::vector<CLI::Option*> addDesignOptions(CLI::App& app, DesignOptions& design) {
    // The caller makes each returned option exclude --check, so an option added here but not put
    // in the list would be accepted beside it. The options keep references into design, which must
    // outlive the parse.
    std::vector<CLI::Option*> options;
    options.push_back(app.add_flag("--influence-lines", design.influenceLines,
                                   "also write to the results file the influence lines of every moment\n"
                                   "point's moment, the shears beside it and every reaction (needs --results)"));
    options.push_back(app.add_flag("--critical-placement", design.criticalPlacement,
                                   "also write to the results file, beside every truck extreme, the extreme\n"
                                   "with an axle placed exactly on each result point (needs --results)"));
    options.push_back(app.add_flag("--deflections", design.deflections,
                                   "also write to the results file every moment point's largest and smallest\n"
                                   "deflection (mm) under every truck (needs --results)"));
    options.push_back(app.add_option("--combinations", design.combinationsFileName,
                                     "combine the load effects by the factors of this file, into the results\n"
                                     "file and the design report (needs one of them)")
                          ->check(kNotEmpty)
                          ->type_name("FILE"));
    options.push_back(app.add_option("--design-report", design.designReportFileName,
                                     "also write the governing design values as plain text to this file,\n"
                                     "written beside its name and moved onto it at the end")
                          ->check(kNotEmpty)
                          ->type_name("FILE"));
    return options;
}

// Each design option writes somewhere: one whose only place is the results
// file is refused without it, naming the option.
void refuseDesignOptionsWithoutOutput(const BatchAnswers& a) {
    const DesignOptions& d = a.design;
    // An empty name can only mean that the option was absent, since kNotEmpty refuses one given
    // empty.
    const bool results = !a.resultsFileName.empty();
    const struct {
        bool given;
        const char* option;
    } resultsOnly[] = {{d.influenceLines, "--influence-lines"},
                       {d.criticalPlacement, "--critical-placement"},
                       {d.deflections, "--deflections"}};
    // The first match in table order is the one named: --influence-lines and --deflections without
    // --results report --influence-lines.
    for (const auto& option : resultsOnly) {
        if (option.given && !results) {
            throw CLI::ValidationError(option.option,
                                       "needs --results FILE.json: its tables are written to the "
                                       "results file only");
        }
    }
    // Either destination is enough here, so --combinations with --design-report passes without
    // --results.
    if (!d.combinationsFileName.empty() && !results && d.designReportFileName.empty()) {
        throw CLI::ValidationError("--combinations",
                                   "needs --results FILE.json or --design-report FILE: the "
                                   "combinations are written there only");
    }
}

}  // namespace

CommandLine readCommandLine(int argc, char** argv, const ProgramUsage& usage) {
    CommandLine line;
    // The defaults returned here, endNow and active both false, lead to the console dialogue.
    if (argc <= 1) return line;

    CLI::App app{usage.purpose, usage.name};
    app.footer(helpFooter(usage));
    app.set_version_flag("--version", usage.name + " " + kProgramVersion);
    BatchAnswers& a = line.answers;
    CLI::Option* input = app.add_option("--input", a.inputFileName, "the input data file (a batch run)")
                             ->check(kNotEmpty)
                             ->type_name("FILE");
    CLI::Option* report =
        app.add_option("--report", a.reportFileName,
                       "the report file, written beside its name and moved onto it at the end")
            ->check(kNotEmpty)
            ->type_name("FILE");
    CLI::Option* results = app.add_option("--results", a.resultsFileName,
                                          "also write every table of the run as numbers (JSON) to this file")
                               ->check(kNotEmpty)
                               ->type_name("FILE.json");
    const std::vector<CLI::Option*> design = addDesignOptions(app, a.design);
    // Stays empty when the option is absent, which leaves the answer at 0, distinct from a given
    // 'N'.
    std::string nodal;
    // Remains null for a program without this question; the option is then unknown to the parser
    // and refused as such.
    CLI::Option* nodalMoments = nullptr;
    if (usage.nodalMoments) {
        nodalMoments = app.add_option("--nodal-moments", nodal,
                                      "lane loading's question for the moments at every joint, answered\n"
                                      "(needed when the input data file asks for lane loading)")
                           ->check(CLI::IsMember({"yes", "no"}, CLI::ignore_case));
    }
    std::string checked;
    CLI::Option* check =
        app.add_option("--check", checked,
                       "read and check this input data file only: describe the model, name\n"
                       "every problem with its line; nothing is analysed, no report written")
            ->check(kNotEmpty)
            ->type_name("FILE");
    // CLI11 records an exclusion on both options, so one call covers either order on the command
    // line. --sketch and --quiet are left out because they go with --check too.
    for (CLI::Option* batchOnly : {input, report, results, nodalMoments}) {
        if (batchOnly != nullptr) check->excludes(batchOnly);
    }
    for (CLI::Option* batchOnly : design) check->excludes(batchOnly);
    app.add_option("--sketch", a.sketchFileName,
                   "draw the model to scale (with --check or a batch run), SVG or PNG by the\n"
                   "name's ending")
        ->check(kNotEmpty & kSketchName)
        ->type_name("FILE.svg|FILE.png");
    app.add_flag("--quiet", a.quiet,
                 "show only warnings and the stop on the console (the report is unchanged)");
    try {
        app.parse(argc, argv);
        // Any option but --check makes a batch run, which needs both names.
        if (check->count() == 0) {
            // Tested by hand because marking the two options as required would demand them with
            // --check as well. A lone --quiet is therefore refused, naming --input first.
            if (input->count() == 0) throw CLI::RequiredError(input->get_name());
            if (report->count() == 0) throw CLI::RequiredError(report->get_name());
        }
        // Must stay inside the try block, as it reports by throwing.
        refuseDesignOptionsWithoutOutput(a);
    } catch (const CLI::Success& done) {
        // Help and version arrive as exceptions. CLI::Success derives from CLI::ParseError, so
        // this handler must come first, or --help would end with the status of a mistake.
        line.endNow = true;
        line.exitStatus = app.exit(done);
        return line;
    } catch (const CLI::ParseError& error) {
        // Called for its message; its return value is dropped so that each mistake caught here
        // gives the same exit status.
        app.exit(error);
        line.endNow = true;
        line.exitStatus = kExitCommandLine;
        return line;
    }
    // Set for --check as well, so checkOnly is what tells the two apart.
    a.active = true;
    if (check->count() != 0) {
        a.checkOnly = true;
        // Overwrites nothing, since --check excludes --input.
        a.inputFileName = checked;
    }
    // The check takes the word in any case and leaves it as given.
    if (!nodal.empty()) a.nodalMoments = upperCase(nodal) == "YES" ? 'Y' : 'N';
    return line;
}

}  // namespace bridge
