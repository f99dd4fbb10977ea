#pragma once
// The diagnostics log: what a maintainer reading a report needs and a player
// never sees (USB errors with the library's own names, plugs and unplugs,
// link tests, history problems, decisions the match settled by its wait
// bound). Off by default; a program turns it on with its options.
//
// Writing a line never waits on a file or a terminal: the match, the
// readers and the device library's threads may all write.

#include <cstdint>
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

}  // namespace qiru
