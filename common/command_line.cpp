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
    app.add_flag("--quiet", a.quiet,
                 "show only warnings and the stop on the console (the report is unchanged)");
    try {
        app.parse(argc, argv);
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
