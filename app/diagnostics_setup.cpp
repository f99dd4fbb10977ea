/*
 * Chooses where the diagnostics log writes and how much it keeps, then opens it and writes its
 * start and end lines. openProgramDiagnostics works out the default file and passes it to
 * chooseDiagnostics together with --verbose and QIRU_LOG's value. It reports any complaint on the
 * given stream, creates the log and writes the start line. noteProgramEnd writes the matching end
 * line.
 */
#include "app/diagnostics_setup.h"

#include <algorithm>
#include <cstdlib>

#include "materials/data_folders.h"
#include "materials/utf8_path.h"

namespace qiru::app {

namespace fs = std::filesystem;

namespace {

// The area under which the start and end lines are logged.
constexpr std::string_view kProgramArea = "program";

}  // namespace

DiagnosticsChoice chooseDiagnostics(bool verbose, const char* variable, fs::path file) {
  DiagnosticsChoice choice;
  DiagnosticsSettings& settings = choice.settings;
  settings.file = std::move(file);
  // The default: warnings and up to the file, with the standard error level left unset so nothing
  // goes there.
  settings.fileLevel = LogLevel::Warning;
  // Tested before the variable, so --verbose wins over any QIRU_LOG value.
  if (verbose) {
    settings.fileLevel = settings.standardErrorLevel = LogLevel::Debug;
    return choice;
  }
  if (variable == nullptr || *variable == '\0') return choice;
  // "off" clears the file level as well; the standard error level was never set, so the log writes
  // nowhere.
  if (variable == kLogOff) {
    settings.fileLevel.reset();
    return choice;
  }
  if (const std::optional<LogLevel> level = logLevelNamed(variable)) {
    settings.fileLevel = settings.standardErrorLevel = *level;
    return choice;
  }
  // An unrecognised value keeps the warning-level file default set above, and the complaint names
  // that file.
  choice.complaint = std::string(kLogVariable) + " takes debug, info, warning, error or off, not \"" + variable +
                     "\"; the log keeps its warnings and errors in " + utf8Of(settings.file);
  return choice;
}

fs::path defaultDiagnosticsFile(const fs::path& programDir, std::string_view program) {
  const fs::path folder = isPortableLayout(programDir) ? programDir : userDataFolder();
  return folder / (std::string(program) + ".log");
}

bool takeVerboseOption(std::vector<std::string>& args) {
  // Only arguments before "--" are searched: {"--verbose", "--", "--verbose"} becomes {"--",
  // "--verbose"} and returns true.
  const auto optionsEnd = std::ranges::find(args, "--");
  const auto kept = std::remove(args.begin(), optionsEnd, std::string(kVerboseOption));
  const bool given = kept != optionsEnd;
  args.erase(kept, optionsEnd);
  return given;
}

std::unique_ptr<DiagnosticsLog> openProgramDiagnostics(std::string_view program, bool verbose,
                                                       const std::vector<std::string>& args, std::ostream& err) {
  // getenv gives null when QIRU_LOG is unset, which chooseDiagnostics treats like an empty value.
  DiagnosticsChoice choice = chooseDiagnostics(verbose, std::getenv(kLogVariable),
                                               defaultDiagnosticsFile(runningProgramFolder(), program));
  if (!choice.complaint.empty()) err << program << ": " << choice.complaint << "\n";
  auto log = std::make_unique<DiagnosticsLog>(std::move(choice.settings));
  std::string started = std::string(program) + " " + QIRU_VERSION + " started";
  for (const std::string& arg : args) started += " " + arg;
  logDiagnostic(LogLevel::Info, kProgramArea, started);
  return log;
}

void noteProgramEnd(std::string_view program, int status) {
  logDiagnostic(LogLevel::Info, kProgramArea, std::string(program) + " ended with status " + std::to_string(status));
}

}  // namespace qiru::app
