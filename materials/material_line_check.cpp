/*
 * Judges a single line in a fixed order: TAB, text, code, each chord, then length, and returns the
 * first fault it meets. findChordFault checks characters before colons. entryCanBePractised
 * rebuilds a text-TAB-code line so that stored entries are judged by the same rules.
 */
#include "materials/material_line_check.h"

#include <algorithm>

#include "materials/material_line.h"
#include "materials/text_split.h"
#include "steno/chord_codec.h"
#include "support/utf8_text.h"

namespace qiru {
namespace {

// A chord as written between "|": key letters of both hands around one colon.
std::optional<LineFinding> findChordFault(std::string_view chord) {
  if (chord.empty()) return LineFinding{LineFault::EmptyChord, {}};
  for (std::size_t at = 0; at < chord.size(); ++at) {
    // Characters are checked before colons, so "X" gives NotAKeyName rather than NoColon;
    // utf8CharacterAt reports the whole character that contains the byte at this position.
    if (chord[at] != ':' && kKeyNames.find(chord[at]) == std::string_view::npos) {
      return LineFinding{LineFault::NotAKeyName, std::string(utf8CharacterAt(chord, at))};
    }
  }
  const auto colons = std::count(chord.begin(), chord.end(), ':');
  if (colons == 0) return LineFinding{LineFault::NoColon, {}};
  if (colons > 1) return LineFinding{LineFault::TwoColons, {}};
  // Exactly one colon is present here, so a size of 1 means ":" alone.
  if (chord.size() == 1) return LineFinding{LineFault::EmptyChord, {}};
  return std::nullopt;
}

}  // namespace

bool isBlankLine(std::string_view line) {
  const auto columns = splitAt(line, "\t");
  return std::all_of(columns.begin(), columns.end(), [](std::string_view column) { return trimSpaces(column).empty(); });
}

std::optional<LineFinding> findLineFault(std::string_view line) {
  const auto columns = splitAt(line, "\t");
  if (columns.size() < 2) return LineFinding{LineFault::NoTab, {}};
  const std::string_view text = trimSpaces(columns[0]);
  if (text.empty()) return LineFinding{LineFault::BlankText, {}};
  const std::string code = plainCode(columns[1]);
  if (code.empty()) return LineFinding{LineFault::EmptyCode, {}};
  const auto chords = splitAt(code, "|");
  for (const std::string_view chord : chords) {
    if (auto fault = findChordFault(chord)) return fault;
  }
  // Length is checked only after every chord passes; text is counted in UTF-8 characters, not
  // bytes.
  if (utf8CharacterCount(text) > kMostEntryCharacters || std::ssize(chords) > kMostEntryChords) {
    return LineFinding{LineFault::TooLong, {}};
  }
  return std::nullopt;
}

bool entryCanBePractised(std::string_view text, std::string_view code) {
  // Text "你好" with code "A:B" becomes the line "你好\tA:B".
  std::string line(text);
  line += '\t';
  line += code;
  return !findLineFault(line);
}

}  // namespace qiru
