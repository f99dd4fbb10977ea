#pragma once
// The diagnostics log: what a maintainer reading a report needs and a player
// never sees (USB errors with the library's own names, plugs and unplugs,
// link tests, history problems, decisions the match settled by its wait
// bound). Lines go nowhere until a program opens its log
// (diagnostics_writer.h), which writes them to a file, to standard error or
// to observers, each from its own level up.
//
// Writing a line never allocates, never takes a lock and never waits on a
// file or a terminal: the match, the readers, the device library's threads
// and an interrupt routine may all write (diagnostics_queue.h).

#include <cstdint>
#include <optional>
#include <string_view>

namespace qiru {

// How grave a line is; a log writes the lines at or above its level.
enum class LogLevel : std::uint8_t {
  Debug = 0,    // step by step, for chasing one fault
  Info = 1,     // what happened in the normal course: a plug, a link test passed
  Warning = 2,  // something went wrong and the program went on: a USB error, an unplug mid-round
  Error = 3,    // something the program could not do: a history not written
};

// One line: its level, the part of the program it comes from ("usb",
// "match", "history", ...) and what happened, in the maintainer's words.
void logDiagnostic(LogLevel level, std::string_view area, std::string_view text);

// The level's name in the log's lines and on the programs' command lines:
// debug, info, warning, error; and the level of such a name.
std::string_view logLevelName(LogLevel level);
std::optional<LogLevel> logLevelNamed(std::string_view name);

}  // namespace qiru
