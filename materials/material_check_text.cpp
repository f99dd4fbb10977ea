/*
 * Turns what the material checker found into the Chinese sentences a user reads: why a file is
 * refused, what an import converts, and which lines are skipped and why. Each function reads only
 * the MaterialCheck or SkippedLine it is given and returns a new string, so they can be called in
 * any order and combined freely. A skipped line is always rendered as lineName plus faultText,
 * whether alone or inside skippedLinesText's capped list.
 */
#include "materials/material_check_text.h"

#include "materials/material_file.h"
#include "materials/material_set.h"
#include "steno/chord_codec.h"

namespace qiru {
namespace {

// Numbers are 1-based like SkippedLine::number: 3 gives "第3行".
std::string lineName(std::int32_t number) { return "第" + std::to_string(number) + "行"; }

// Each LineFault gets one fixed sentence; only NotAKeyName and RepeatedCode splice in
// finding.detail, the offending character or the earlier line's number.
std::string faultText(const LineFinding& finding) {
  switch (finding.fault) {
    case LineFault::NoTab:
      return "没有TAB，文字和编码之间要用TAB隔开";
    case LineFault::BlankText:
      return "文字是空的";
    case LineFault::EmptyCode:
      return "编码是空的";
    case LineFault::NotAKeyName:
      return "编码里的“" + finding.detail + "”不是键名，键名只有大写的" + std::string(kKeyNames);
    case LineFault::EmptyChord:
      return "编码里有一击没有键（多余的“|”，或冒号两边都没有键）";
    case LineFault::NoColon:
      return "编码里有一击没有冒号，一击要写成“左手键:右手键”";
    case LineFault::TwoColons:
      return "编码里有一击有两个冒号，一击要写成“左手键:右手键”";
    case LineFault::TooLong:
      return "太长，一条最多" + std::to_string(kMostEntryCharacters) + "个字、" + std::to_string(kMostEntryChords) +
             "击";
    case LineFault::RepeatedCode:
      // detail already holds the earlier line's number as text, so it is inserted twice without
      // conversion.
      return "编码与第" + finding.detail + "行相同，比赛只认第" + finding.detail + "行的文字";
  }
  // Reached only for a value outside the enumerators; it yields an empty sentence.
  return {};
}

}  // namespace

std::string skippedLineText(const SkippedLine& line) { return lineName(line.number) + "：" + faultText(line.finding); }

std::string refusalText(const MaterialCheck& check) {
  switch (check.refusal) {
    // None breaks out to the empty string at the end, so a check that was not refused has no
    // refusal text.
    case MaterialRefusal::None:
      break;
    case MaterialRefusal::Missing:
      return "文件不存在，请检查文件名。";
    case MaterialRefusal::Folder:
      return "这是文件夹，请指定其中的比赛素材文件。";
    case MaterialRefusal::NotAFile:
      return "这不是普通文件（是管道或设备），请指定比赛素材文本文件。";
    case MaterialRefusal::Unreadable:
      return "无法读取这个文件，请检查能否打开它。";
    case MaterialRefusal::TooLarge:
      // Shifting by 20 gives the limit in whole MiB, rounded down.
      return "文件太大（超过" + std::to_string(kMaxMaterialBytes >> 20) +
             "MB），比赛素材是几百KB以内的文本文件，请检查是否选错了文件。";
    case MaterialRefusal::Empty:
      return "文件是空的，没有一个条目。";
    case MaterialRefusal::Utf16:
      return "这是UTF-16文本，请把它另存为GBK（ANSI）或UTF-8文本。";
    case MaterialRefusal::NotText:
      // refusalLine is filled only for NotText and NoGbkForm, so only those two sentences name a
      // line.
      return lineName(check.refusalLine) +
             "有文本里不会有的字节：这不是文本文件（也许是程序、图片或损坏的文件），请指定GBK或UTF-8的比赛素材文本文件。";
    case MaterialRefusal::NoGbkForm:
      return lineName(check.refusalLine) + "的“" + check.refusalDetail +
             "”在GBK里没有，无法转换为GBK，请换掉这个字。";
    case MaterialRefusal::TooFewEntries:
      // check.entries is still counted for a refused file, so the sentence can state how many
      // entries were usable.
      return "可用的条目只有" + std::to_string(check.entries) + "条，一场比赛至少要" +
             std::to_string(kFewestLegalEntries) + "条。";
    case MaterialRefusal::TooManyInvalidLines:
      return "有" + std::to_string(check.colonlessLines) + "行编码缺少冒号，比赛开始时读到第" +
             std::to_string(kMostInvalidLines) + "行这样的行就会停止，请改正这些行。";
  }
  return {};
}

// Each flag adds one sentence, UTF-8 first and line ends second; with neither flag set the result
// is empty.
std::string conversionText(const MaterialCheck& check, Tense tense) {
  std::string text;
  if (check.fromUtf8) {
    text += tense == Tense::Imported ? "已从UTF-8转换为GBK。"
                                     : "这是UTF-8文本，比赛按GBK读它会显示乱码，导入时会转换为GBK。";
  }
  if (check.lfLineEnds) {
    text += tense == Tense::Imported ? "只以LF结尾的行已改为以CR LF结尾。"
                                     : "有的行只以LF结尾，比赛会把它们读成一行，导入时会改为CR LF。";
  }
  return text;
}

std::string skippedLinesText(const MaterialCheck& check, std::string_view lineEnd, std::size_t most) {
  std::string text;
  // With 14 skipped lines and most = 10, ten lines are listed and then "……另有4行"; with most = 0
  // only the count line appears; with no skipped lines the result is empty.
  const std::size_t shown = std::min(most, check.skipped.size());
  for (std::size_t i = 0; i < shown; ++i) {
    text += skippedLineText(check.skipped[i]);
    text += lineEnd;
  }
  if (shown < check.skipped.size()) {
    text += "……另有" + std::to_string(check.skipped.size() - shown) + "行";
    text += lineEnd;
  }
  return text;
}

}  // namespace qiru
