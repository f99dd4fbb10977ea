#pragma once
// How both programs (qiru-pk and qiru-steno) open their diagnostics log
// (support/diagnostics_writer.h): where its file is, which lines go where,
// and the two ways a maintainer asks for more, --verbose on the command
// line and the QIRU_LOG variable.
//
// By default the file keeps the warnings and errors, and nothing goes to
// standard error. Something that went wrong is what a maintainer asks
// about after the fact, from a player who did not know a log was kept; the
// steps of the normal course (every plug notice, every link test) would
// only push those lines out of the bounded file. A player sees none of it:
// the log's lines are for maintainers.
//
//   --verbose            every line (debug and up) to the file and to
//                        standard error; wins over QIRU_LOG
//   QIRU_LOG=LEVEL       the lines from LEVEL up (debug, info, warning,
//                        error) to the file and to standard error
//   QIRU_LOG=off         no log at all, not even the file

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/diagnostics_writer.h"

namespace qiru::app {

inline constexpr std::string_view kVerboseOption = "--verbose";
inline constexpr const char* kLogVariable = "QIRU_LOG";
inline constexpr std::string_view kLogOff = "off";

struct DiagnosticsChoice {
  DiagnosticsSettings settings;
  // A QIRU_LOG value that is not a level, for standard error; the default
  // holds then.
  std::string complaint;
};

// verbose: --verbose was given; variable: QIRU_LOG's value (null when not
// set); file: where the log's file goes.
DiagnosticsChoice chooseDiagnostics(bool verbose, const char* variable, std::filesystem::path file);

// The log file of the program named `program` ("qiru-pk"): beside the
// program in the portable layout, else in the user's data folder, where the
// history is too (history_location.h).
std::filesystem::path defaultDiagnosticsFile(const std::filesystem::path& programDir, std::string_view program);

// Removes every --verbose that comes before a "--" from the arguments;
// whether there was one.
bool takeVerboseOption(std::vector<std::string>& args);

// Opens the log of the running program as --verbose and QIRU_LOG ask, says
// on `err` what is wrong with QIRU_LOG, and writes the start line (the
// version and the arguments).
std::unique_ptr<DiagnosticsLog> openProgramDiagnostics(std::string_view program, bool verbose,
                                                       const std::vector<std::string>& args, std::ostream& err);
// The end line, written just before the log closes.
void noteProgramEnd(std::string_view program, int status);

}  // namespace qiru::app
