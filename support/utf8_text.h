#pragma once
// Walking UTF-8 text by characters rather than bytes.

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace qiru {

// The bytes of the character that starts at byte `at`.
inline std::string_view utf8CharacterAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return text.substr(at, length);
}

// Characters in the text, each character one.
inline std::int32_t utf8CharacterCount(std::string_view text) {
  // Every character has exactly one byte that is not a continuation byte (10xxxxxx).
  return static_cast<std::int32_t>(std::count_if(
      text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

}  // namespace qiru
