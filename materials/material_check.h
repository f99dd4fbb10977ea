#pragma once
// The material checker: whether a file can be a match material, and every
// line of it that is no entry, named with its number and cause. `qiru-steno
// check` prints what it finds; the import (the window's 导入… and
// `qiru-steno import`) refuses by it and puts into the bank the bytes it
// gives: GBK with CR LF line ends, whatever the file was written in.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "materials/material_line_check.h"

namespace qiru {

// Why a file cannot be a match material.
enum class MaterialRefusal {
  None,
  Missing,              // there is no such file
  Folder,               // a folder was named, not a file
  NotAFile,             // a pipe, a device or the like
  Unreadable,           // the file could not be read
  TooLarge,             // more than kMaxMaterialBytes
  Empty,                // not one byte
  Utf16,                // UTF-16 text, which no match reads
  NotText,              // bytes no text holds: a zero byte, a control character, no GBK or UTF-8 (a program, random bytes)
  NoGbkForm,            // UTF-8 text with a character that GBK has no form of
  TooFewEntries,        // fewer entries than a match needs
  TooManyInvalidLines,  // as many chords without a colon as make a match start give up
};

struct SkippedLine {
  std::int32_t number = 0;  // 1-based, as an editor counts lines
  LineFinding finding;
};

struct MaterialCheck {
  MaterialRefusal refusal = MaterialRefusal::None;
  std::int32_t refusalLine = 0;  // NotText, NoGbkForm: the first line at fault
  std::string refusalDetail;     // NoGbkForm: the character
  bool fromUtf8 = false;         // the file is UTF-8; the bank keeps GBK
  bool lfLineEnds = false;       // some lines end with LF alone; the bank keeps CR LF
  std::vector<SkippedLine> skipped;  // in file order
  std::int32_t entries = 0;          // lines the checker accepts
  std::int32_t colonlessLines = 0;   // lines a match start shows a box for
  std::string bankBytes;             // what the bank keeps; empty when refused

  bool refused() const { return refusal != MaterialRefusal::None; }
  // Whether a match plays the file as it is, without an import converting it.
  bool usableAsItIs() const { return !refused() && !fromUtf8 && !lfLineEnds; }
};

// Checks a material file's bytes. A file that is valid UTF-8 with
// characters beyond ASCII (or starts with UTF-8's byte order mark) is taken
// as UTF-8, anything else as GBK; lines end with CR LF or with LF alone.
MaterialCheck checkMaterialBytes(std::string_view bytes);

// Reads the file (never more than kMaxMaterialBytes, never blocking on a
// pipe) and checks it.
MaterialCheck checkMaterialFile(const std::filesystem::path& path);

}  // namespace qiru
