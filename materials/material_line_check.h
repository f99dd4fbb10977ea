#pragma once
// What the material checker finds wrong with one line of a material file:
// the faults a teacher is told by line number, so that every line that
// does not count as an entry says why. A match start reads the same lines
// more leniently (material_set.h); the checker names what it lets pass,
// such as letters that are no key names, which no chord can ever strike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qiru {

enum class LineFault {
  NoTab,         // no TAB between the text and its code
  BlankText,     // the text column holds nothing but spaces
  EmptyCode,     // the code column holds nothing but spaces
  NotAKeyName,   // a character of the code names no key ("X", a lower-case "b", "，")
  EmptyChord,    // a chord without a key: "||", a "|" at either end, ":" alone
  NoColon,       // a chord without the colon between the hands
  TwoColons,     // a chord with a second colon
  TooLong,       // more text or chords than an entry keyed in one go holds
  RepeatedCode,  // the code of an earlier line, whose text a match takes for it
};

struct LineFinding {
  LineFault fault = LineFault::NoTab;
  // NotAKeyName: the character; RepeatedCode: the earlier line's number.
  std::string detail;
};

// An entry is a word, a phrase or a sentence: a line beyond these is a
// paragraph pasted whole, or no material at all.
inline constexpr std::int32_t kMostEntryCharacters = 100;
inline constexpr std::int32_t kMostEntryChords = 100;

// Whether a line holds nothing but spaces and TABs: no entry, and no fault
// either (materials are often spaced out with empty lines).
bool isBlankLine(std::string_view line);

// The first fault of one line (UTF-8, without its line end), judged alone;
// a code repeated from an earlier line is found by the file's check
// (material_check.h). None when the line is an entry, or blank.
std::optional<LineFinding> findLineFault(std::string_view line);

// Whether an entry as a match carries it (its text, its normalised code)
// is one the checker accepts. Only such entries are offered as practice.
bool entryCanBePractised(std::string_view text, std::string_view code);

}  // namespace qiru
