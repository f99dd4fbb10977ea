#pragma once
// Material texts for the tests of the checker, the import and the commands
// that use them: lines joined with CR LF, and five good entries.

#include <initializer_list>
#include <string>
#include <string_view>

namespace qiru {

inline std::string crlfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) (text += line) += "\r\n";
  return text;
}

// Five entries the checker accepts (UTF-8): one-chord words, a two-chord
// phrase and notes.
inline const std::string kFiveWords = crlfLines({
    "北京\tBOG:IBDNG\tbei jing",
    "上海\tBLANG:IHA",
    "中国\tIBHO:HLO",
    "时间\tIBL:IBDAN",
    "改革开放\tIHLA:HL|IRFA:FANG\tgai ge kai fang",
});

}  // namespace qiru
