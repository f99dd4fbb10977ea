/*
 * Reads one TAB-separated material line into a MaterialLine. readMaterialLine trims the text
 * column with trimSpaces and passes the code column to normaliseCode. normaliseCode first removes
 * spaces with plainCode, then rewrites each "|"-separated chord through the codec. isValidCode and
 * chordCountOf expect a code that has already been normalised this way.
 */
#include "materials/material_line.h"

#include <algorithm>

#include "materials/text_split.h"

namespace qiru {
namespace {

constexpr std::string_view kFullWidthSpace = "\u3000";
constexpr std::string_view kFullWidthColon = "\uFF1A";

}  // namespace

std::string_view trimSpaces(std::string_view text) {
  while (true) {
    if (text.starts_with(' ')) {
      text.remove_prefix(1);
    } else if (text.starts_with(kFullWidthSpace)) {
      text.remove_prefix(kFullWidthSpace.size());
    } else if (text.ends_with(' ')) {
      text.remove_suffix(1);
    } else if (text.ends_with(kFullWidthSpace)) {
      text.remove_suffix(kFullWidthSpace.size());
    } else {
      return text;
    }
  }
}

std::optional<MaterialLine> readMaterialLine(std::string_view line, const ChordCodec& codec) {
  const auto columns = splitAt(line, "\t");
  // A line without a TAB gives nothing; columns after the third are ignored.
  if (columns.size() < 2) return std::nullopt;
  return MaterialLine{std::string(trimSpaces(columns[0])), normaliseCode(columns[1], codec),
                      columns.size() > 2 ? std::string(columns[2]) : std::string()};
}

std::string plainCode(std::string_view code) {
  std::string plain;
  plain.reserve(code.size());
  while (!code.empty()) {
    if (code.starts_with(kFullWidthSpace)) {
      code.remove_prefix(kFullWidthSpace.size());
    } else if (code.starts_with(kFullWidthColon)) {
      plain += ':';
      code.remove_prefix(kFullWidthColon.size());
    } else {
      // ASCII spaces are dropped and every other byte is copied one at a time, so multibyte
      // characters other than the two full-width ones pass through unchanged.
      if (code.front() != ' ') plain += code.front();
      code.remove_prefix(1);
    }
  }
  return plain;
}

std::string normaliseCode(std::string_view code, const ChordCodec& codec) {
  const std::string plain = plainCode(code);
  std::string normalised;
  for (std::string_view chord : splitAt(plain, "|")) {
    const std::string canonical = codec.canonicalChord(chord);
    // A chord the codec returns empty for is left out, and a separator is added only between kept
    // chords, so "|" never doubles and an all-empty code gives "".
    if (canonical.empty()) continue;
    if (!normalised.empty()) normalised += '|';
    normalised += canonical;
  }
  return normalised;
}

bool isValidCode(std::string_view code) {
  // Canonical chords with a colon always read as two hands, so a chord
  // fails only when it has no colon at all.
  const auto chords = splitAt(code, "|");
  return std::all_of(chords.begin(), chords.end(),
                     [](std::string_view chord) { return chord.find(':') != std::string_view::npos; });
}

std::int32_t chordCountOf(std::string_view code) {
  // Separators plus one: "A:|B:" counts 2, and "" counts 1.
  return 1 + static_cast<std::int32_t>(std::count(code.begin(), code.end(), '|'));
}

}  // namespace qiru
