#include "materials/material_check.h"

#include <algorithm>
#include <unordered_map>

#include "materials/material_file.h"
#include "materials/material_line.h"
#include "materials/material_set.h"
#include "materials/text_split.h"
#include "steno/chord_codec.h"
#include "support/text_encoding.h"
#include "support/utf8_text.h"

namespace qiru {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16ByteOrderMarks[] = {"\xFF\xFE", "\xFE\xFF"};
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Where UTF-8 goes wrong in `bytes` (npos when it never does), and whether
// a character beyond ASCII came before.
struct Utf8Scan {
  std::size_t firstInvalid = std::string_view::npos;
  bool beyondAscii = false;
};

Utf8Scan scanUtf8(std::string_view bytes) {
  Utf8Scan scan;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    bool whole = length > 0 && i + length <= bytes.size();
    for (std::size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      scan.firstInvalid = i;
      return scan;
    }
    scan.beyondAscii = scan.beyondAscii || length > 1;
    i += length;
  }
  return scan;
}

std::int32_t lineAt(std::string_view text, std::size_t offset) {
  return 1 + static_cast<std::int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// A byte that no material text holds: a control character other than TAB,
// CR and LF (a zero byte among them).
std::size_t firstControlByte(std::string_view text) {
  const auto found = std::find_if(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F;
  });
  return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

bool hasLoneLf(std::string_view text) {
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') return true;
  }
  return false;
}

// Every LF that ends a line alone gets its CR. Safe on GBK bytes too: no
// byte of a GBK character but an ASCII one is 0x0A.
std::string withCrLf(std::string_view text) {
  std::string fixed;
  fixed.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) fixed += '\r';
    fixed += text[i];
  }
  return fixed;
}

// The file's bytes as UTF-8 text with CR LF line ends, and as the bytes the
// bank keeps. Sets the refusal when the bytes are no text a match can read.
std::string decode(std::string_view bytes, MaterialCheck& check) {
  const auto refuse = [&](MaterialRefusal refusal, std::int32_t line) {
    check.refusal = refusal;
    check.refusalLine = line;
    return std::string();
  };
  if (bytes.empty()) return refuse(MaterialRefusal::Empty, 0);
  for (const std::string_view mark : kUtf16ByteOrderMarks) {
    if (bytes.starts_with(mark)) return refuse(MaterialRefusal::Utf16, 0);
  }
  const bool marked = bytes.starts_with(kUtf8ByteOrderMark);
  const std::string_view body = marked ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes;
  const Utf8Scan scan = scanUtf8(body);
  if (marked && scan.firstInvalid != std::string_view::npos) {
    return refuse(MaterialRefusal::NotText, lineAt(body, scan.firstInvalid));
  }
  check.fromUtf8 = marked || (scan.firstInvalid == std::string_view::npos && scan.beyondAscii);
  std::string text = check.fromUtf8 ? std::string(body) : gbkToUtf8(body);
  // GBK has no form of U+FFFD: in converted GBK it stands for a byte that
  // starts no GBK character.
  const std::size_t notText =
      std::min(firstControlByte(text), check.fromUtf8 ? std::string::npos : text.find(kReplacementCharacter));
  if (notText != std::string::npos) return refuse(MaterialRefusal::NotText, lineAt(text, notText));
  check.lfLineEnds = hasLoneLf(text);
  if (check.lfLineEnds) text = withCrLf(text);
  if (!check.fromUtf8) {
    check.bankBytes = check.lfLineEnds ? withCrLf(body) : std::string(body);
    return text;
  }
  check.bankBytes = utf8ToGbk(text);
  // A character without a GBK form comes back as "?": the first difference
  // lies in the first such character.
  const std::string back = gbkToUtf8(check.bankBytes);
  const auto [differs, unused] = std::mismatch(text.begin(), text.end(), back.begin(), back.end());
  if (differs != text.end()) {
    std::size_t at = static_cast<std::size_t>(differs - text.begin());
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    check.refusalDetail = std::string(utf8CharacterAt(text, at));
    refuse(MaterialRefusal::NoGbkForm, lineAt(text, at));
  }
  return text;
}

}  // namespace

MaterialCheck checkMaterialBytes(std::string_view bytes) {
  MaterialCheck check;
  const std::string text = decode(bytes, check);
  if (check.refused() && check.refusal != MaterialRefusal::NoGbkForm) return check;
  std::vector<std::string_view> lines = splitAt(text, "\r\n");
  if (lines.back().empty()) lines.pop_back();
  const ChordCodec codec;
  // Each code with the line whose text a match takes for it: the first
  // line the match start keeps with that code, whatever the checker thinks
  // of that line.
  std::unordered_map<std::string, std::int32_t> owners;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto number = static_cast<std::int32_t>(i + 1);
    if (isBlankLine(lines[i])) continue;
    std::optional<LineFinding> finding = findLineFault(lines[i]);
    if (const auto read = readMaterialLine(lines[i], codec); read && !read->text.empty() && !read->code.empty()) {
      if (!isValidCode(read->code)) {
        ++check.colonlessLines;
      } else if (const auto [owner, fresh] = owners.try_emplace(read->code, number); !fresh && !finding) {
        finding = LineFinding{LineFault::RepeatedCode, std::to_string(owner->second)};
      }
    }
    if (finding) {
      check.skipped.push_back({number, std::move(*finding)});
    } else {
      ++check.entries;
    }
  }
  if (!check.refused()) {
    if (check.entries < kFewestLegalEntries) {
      check.refusal = MaterialRefusal::TooFewEntries;
    } else if (check.colonlessLines >= kMostInvalidLines) {
      check.refusal = MaterialRefusal::TooManyInvalidLines;
    }
  }
  if (check.refused()) check.bankBytes.clear();
  return check;
}

MaterialCheck checkMaterialFile(const std::filesystem::path& path) {
  MaterialCheck check;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    check.refusal = error && error != std::errc::no_such_file_or_directory ? MaterialRefusal::Unreadable
                                                                            : MaterialRefusal::Missing;
  } else if (std::filesystem::is_directory(status)) {
    check.refusal = MaterialRefusal::Folder;
  } else if (!std::filesystem::is_regular_file(status)) {
    check.refusal = MaterialRefusal::NotAFile;
  } else if (materialTooLarge(path)) {
    check.refusal = MaterialRefusal::TooLarge;
  } else if (const std::optional<std::string> bytes = readFileBytes(path); !bytes) {
    check.refusal = MaterialRefusal::Unreadable;
  } else if (bytes->size() > kMaxMaterialBytes) {
    check.refusal = MaterialRefusal::TooLarge;  // it grew while it was read
  } else {
    return checkMaterialBytes(*bytes);
  }
  return check;
}

}  // namespace qiru
