// qiru-steno: command-line tools for maintainers and material authors.

#include <iostream>
#include <string>
#include <vector>

#include "app/diagnostics_setup.h"
#include "tools/qiru_steno/command.h"
#include "tools/qiru_steno/program_arguments.h"

namespace qiru::cli {
// Each command object is defined in its own source file and is only declared here.
extern const Command kDecodeCommand;
extern const Command kCheckCommand;
extern const Command kLayoutCommand;
extern const Command kReplayCommand;
extern const Command kRecordCommand;
extern const Command kSimulateCommand;
extern const Command kBankCommand;
extern const Command kImportCommand;
extern const Command kHistoryCommand;
}  // namespace qiru::cli

namespace {

using qiru::cli::Command;

constexpr std::string_view kProgramName = "qiru-steno";

// This order is the order of the help listing and of the lookup; the first command whose name
// matches wins.
const Command* const kCommands[] = {
    &qiru::cli::kDecodeCommand,
    &qiru::cli::kCheckCommand,
    &qiru::cli::kLayoutCommand,
    &qiru::cli::kReplayCommand,
    &qiru::cli::kRecordCommand,
    &qiru::cli::kSimulateCommand,
    &qiru::cli::kBankCommand,
    &qiru::cli::kImportCommand,
    &qiru::cli::kHistoryCommand,
};

// Each help text is split on '\n' and indented by six spaces. A trailing newline adds no empty
// line, because the loop stops once the rest is empty.
void printHelp(std::ostream& out) {
  out << "qiru-steno: stenotype tools of qiru-pk\n\n"
         "usage: qiru-steno [--verbose] COMMAND [ARGUMENTS...]\n"
         "       qiru-steno --help\n\n"
         "  --verbose   also write the diagnostics log to standard error, every line of it\n"
         "              (with any command; QIRU_LOG=debug|info|warning|error|off chooses\n"
         "              the level of both, the log file's and standard error's)\n\n"
         "commands:\n";
  for (const Command* command : kCommands) {
    out << "  " << command->synopsis << "\n";
    std::string_view help = command->help;
    while (!help.empty()) {
      const auto end = help.find('\n');
      out << "      " << help.substr(0, end) << "\n";
      // The last line may have no newline; printing it is then the last step.
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
    }
    out << "\n";
  }
}

// With no arguments, the help goes to standard error and the status is the usage error, because no
// command was run.
int runCommand(const std::vector<std::string>& args) {
  if (args.empty()) {
    printHelp(std::cerr);
    return qiru::cli::kUsageError;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    printHelp(std::cout);
    return 0;
  }
  for (const Command* command : kCommands) {
    if (args[0] == command->name) {
      std::vector<std::string> rest(args.begin() + 1, args.end());
      // Help is recognised only as the command's first argument; later, it is passed on to the
      // command. Here the help text is printed whole, without the listing's indentation.
      if (!rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
        std::cout << "用法：qiru-steno " << command->synopsis << "\n\n" << command->help << "\n";
        return 0;
      }
      return command->run(rest, std::cout, std::cerr);
    }
  }
  std::cerr << "qiru-steno: unknown command \"" << args[0]
            << "\"; run \"qiru-steno --help\" for the list of commands\n";
  return qiru::cli::kUsageError;
}

}  // namespace

// --verbose is removed before the diagnostics log opens and before the command is chosen, so no
// command ever sees it. The log handle is held in a local until main returns. noteProgramEnd
// records the command's status after it has run.
int main(int argc, char** argv) {
  std::vector<std::string> args = qiru::cli::programArguments(argc, argv);
  // --verbose goes with any command, before or after its name.
  const bool verbose = qiru::app::takeVerboseOption(args);
  const auto log = qiru::app::openProgramDiagnostics(kProgramName, verbose, args, std::cerr);
  const int status = runCommand(args);
  qiru::app::noteProgramEnd(kProgramName, status);
  return status;
}
