// The material checker: the cause it names for each kind of faulty line,
// the files it refuses, what it converts for the bank, and that a file it
// lets through always starts a match.

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <random>

#include "materials/material_check.h"
#include "materials/material_check_text.h"
#include "materials/material_file.h"
#include "materials/material_set.h"
#include "support/text_encoding.h"
#include "material_lines.h"
#include "temp_folder.h"

namespace qiru {
namespace {

using F = LineFault;

// Where random bytes first go wrong depends on the bytes.
constexpr std::int32_t kAnyLine = -1;

TEST(MaterialLineCheck, EachFaultIsNamedWithItsCause) {
  // This text is one character over the limit; the case with exactly kMostEntryCharacters passes,
  // so the limit is inclusive.
  const std::string longText(kMostEntryCharacters + 1, 'x');
  std::string manyChords = "A:";
  // "A:" plus kMostEntryChords more "|A:" chords gives one chord over the limit.
  for (int i = 0; i < kMostEntryChords; ++i) manyChords += "|A:";
  struct Case {
    std::string line;
    std::optional<LineFault> fault;
    std::string detail;
  };
  // A case pairs a line with the fault expected, or none, and its detail. The detail is set only
  // for NotAKeyName, where it is the first character that names no key, such as the lower-case "b"
  // or the full-width comma.
  const Case cases[] = {
      {"北京\tBOG:IBDNG\tbei jing", std::nullopt, ""},
      {"北京 \t BO G ：IBD NG ", std::nullopt, ""},  // spaces and the full-width colon are fine
      {"改革开放\tIHLA:HL|IRFA:FANG", std::nullopt, ""},
      {"右手\t:I", std::nullopt, ""},
      {"左手\tRNO:", std::nullopt, ""},
      {"北京 BOG:IBDNG", F::NoTab, ""},
      {"北京", F::NoTab, ""},
      {"\u3000 \tBOG:IBDNG", F::BlankText, ""},
      {"北京\t \u3000", F::EmptyCode, ""},
      {"北京\t\tbei jing", F::EmptyCode, ""},
      {"北京\tBOGX:IBDNG", F::NotAKeyName, "X"},
      {"北京\tbog:ibdng", F::NotAKeyName, "b"},
      {"北京\tBOG，IBDNG", F::NotAKeyName, "，"},
      {"北京\tBOG:IBDNG|", F::EmptyChord, ""},
      {"北京\t|BOG:IBDNG", F::EmptyChord, ""},
      {"改革\tIHLA:HL||IRFA:FANG", F::EmptyChord, ""},
      {"空\t:", F::EmptyChord, ""},
      {"北京\tBOGIBDNG", F::NoColon, ""},
      {"北京\tBOG:IBD:NG", F::TwoColons, ""},
      {longText + "\tA:", F::TooLong, ""},
      {std::string(kMostEntryCharacters, 'x') + "\tA:", std::nullopt, ""},
      {"多\t" + manyChords, F::TooLong, ""},
  };
  // The ASSERT ends the test at the first line whose fault is present or absent against
  // expectation; lines with no fault skip the detail checks.
  for (const Case& c : cases) {
    const std::optional<LineFinding> found = findLineFault(c.line);
    ASSERT_EQ(found.has_value(), c.fault.has_value()) << c.line;
    if (!found) continue;
    EXPECT_EQ(found->fault, *c.fault) << c.line;
    EXPECT_EQ(found->detail, c.detail) << c.line;
  }
}

TEST(MaterialLineCheck, BlankLinesAreNoEntriesAndNoFaults) {
  for (const std::string_view line : {"", "   ", "\t", " \t \u3000"}) {
    EXPECT_TRUE(isBlankLine(line)) << line;
  }
  EXPECT_FALSE(isBlankLine("北京"));
  EXPECT_FALSE(isBlankLine("\tA:"));
}

// The codes a match carries are normalised: those of accepted lines stay
// practisable, those no chord can strike never are.
TEST(MaterialLineCheck, OnlyEntriesTheCheckerAcceptsArePractised) {
  // Codes are given in the normalised form a match carries. An empty text is not practised even
  // when its code is good.
  EXPECT_TRUE(entryCanBePractised("北京", "OGB:NGBDI"));
  EXPECT_TRUE(entryCanBePractised("改革开放", "AHLI:HL|RAFI:ANFG"));
  EXPECT_FALSE(entryCanBePractised("北京", "XYZ:Q"));  // kept as written: no key in it
  EXPECT_FALSE(entryCanBePractised("空", ":"));
  EXPECT_FALSE(entryCanBePractised("", "OGB:NGBDI"));
}

TEST(MaterialCheck, EverySkippedLineIsNamedInFileOrder) {
  const std::string text = kFiveWords + crlfLines({
                                            "标题行没有TAB",
                                            "",
                                            "坏\tBOGX:IBDNG",
                                            "重复\tBOG:IBDNG",
                                            "无冒号\tAB",
                                        });
  const MaterialCheck check = checkMaterialBytes(utf8ToGbk(text));
  EXPECT_FALSE(check.refused());
  EXPECT_TRUE(check.usableAsItIs());
  EXPECT_EQ(check.entries, 5);
  // Colonless lines are counted apart from the other faults because enough of them refuses the
  // whole file (see the refusal cases).
  EXPECT_EQ(check.colonlessLines, 1);
  std::vector<std::string> named;
  for (const SkippedLine& line : check.skipped) named.push_back(skippedLineText(line));
  EXPECT_EQ(named, (std::vector<std::string>{
                       "第6行：没有TAB，文字和编码之间要用TAB隔开",
                       "第8行：编码里的“X”不是键名，键名只有大写的RHANVFLUOGBDI",
                       "第9行：编码与第1行相同，比赛只认第1行的文字",
                       "第10行：编码里有一击没有冒号，一击要写成“左手键:右手键”",
                   }));
  EXPECT_EQ(check.bankBytes, utf8ToGbk(text)) << "a good GBK file goes into the bank byte for byte";
}

// A code is owned by the first line the match start keeps with it, even
// when the checker does not accept that line: the later line's text would
// never be played.
TEST(MaterialCheck, ACodeTakenByASkippedLineStillRepeats) {
  const MaterialCheck check = checkMaterialBytes(utf8ToGbk(kFiveWords + crlfLines({"坏\tBAX:FL", "好\tAB:FL"})));
  ASSERT_EQ(check.skipped.size(), 2u);
  EXPECT_EQ(check.skipped[0].finding.fault, F::NotAKeyName);
  EXPECT_EQ(check.skipped[1].finding.fault, F::RepeatedCode);
  EXPECT_EQ(check.skipped[1].finding.detail, "6");
}

TEST(MaterialCheck, Utf8IsConvertedToGbkAndLfLinesGetTheirCr) {
  std::string lfOnly = kFiveWords;
  std::erase(lfOnly, '\r');
  std::string mixed = kFiveWords;
  // Only the first CR is removed, so exactly one line ends with LF alone.
  mixed.erase(mixed.find('\r'), 1);  // the first line ends with LF alone
  struct Case {
    std::string name, bytes;
    bool fromUtf8, lfLineEnds;
  };
  // Every case must give the same bankBytes: GBK with CR LF, and the byte order mark dropped.
  const Case cases[] = {
      {"UTF-8", kFiveWords, true, false},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + kFiveWords, true, false},
      {"UTF-8, LF only", lfOnly, true, true},
      {"UTF-8, one line LF", mixed, true, true},
      {"GBK, LF only", utf8ToGbk(lfOnly), false, true},
      {"GBK", utf8ToGbk(kFiveWords), false, false},
  };
  for (const Case& c : cases) {
    const MaterialCheck check = checkMaterialBytes(c.bytes);
    EXPECT_FALSE(check.refused()) << c.name;
    EXPECT_EQ(check.fromUtf8, c.fromUtf8) << c.name;
    EXPECT_EQ(check.lfLineEnds, c.lfLineEnds) << c.name;
    // A file is usable as it is only when it is GBK and every line ends in CR LF.
    EXPECT_EQ(check.usableAsItIs(), !c.fromUtf8 && !c.lfLineEnds) << c.name;
    EXPECT_EQ(check.entries, 5) << c.name;
    EXPECT_EQ(check.bankBytes, utf8ToGbk(kFiveWords)) << c.name;
  }
}

TEST(MaterialCheck, FilesThatCannotBeMaterialsAreRefusedWithTheFirstLineAtFault) {
  // The fixed seed makes the bytes the same on each run, but which line fails first is not
  // asserted (kAnyLine).
  std::mt19937 random(11);
  std::string randomBytes(4096, '\0');
  for (char& byte : randomBytes) byte = static_cast<char>(random());
  std::string brokenGbk = utf8ToGbk(kFiveWords);
  brokenGbk.insert(brokenGbk.find("\r\n") + 2, "\xFF\xFF");  // no GBK character starts with 0xFF
  std::string fewColons = kFiveWords;
  // Exactly kMostInvalidLines colonless lines is the count that refuses; the acceptance test below
  // uses one fewer.
  for (int i = 0; i < kMostInvalidLines; ++i) fewColons += "坏\tAB\r\n";
  struct Case {
    std::string name, bytes;
    MaterialRefusal refusal;
    std::int32_t line;
    std::string text;
  };
  const Case cases[] = {
      {"empty", "", MaterialRefusal::Empty, 0, "文件是空的，没有一个条目。"},
      {"UTF-16", std::string("\xFF\xFE\x17\x53", 4), MaterialRefusal::Utf16, 0,
       "这是UTF-16文本，请把它另存为GBK（ANSI）或UTF-8文本。"},
      {"random bytes", randomBytes, MaterialRefusal::NotText, kAnyLine, ""},
      {"a program", std::string("MZ\x90\0\x03\0\0\0", 8), MaterialRefusal::NotText, 1, ""},
      {"a zero byte in line 3", utf8ToGbk(crlfLines({"北京\tBOG:IBDNG", "上海\tBLANG:IHA"})) + std::string(1, '\0'),
       MaterialRefusal::NotText, 3, ""},
      {"a broken GBK byte in line 2", brokenGbk, MaterialRefusal::NotText, 2, ""},
      {"a character GBK lacks in line 4",
       crlfLines({"北京\tBOG:IBDNG", "上海\tBLANG:IHA", "中国\tIBHO:HLO", "笑😀\tIBL:IBDAN"}) + kFiveWords,
       MaterialRefusal::NoGbkForm, 4, "第4行的“😀”在GBK里没有，无法转换为GBK，请换掉这个字。"},
      {"four entries", crlfLines({"北京\tBOG:IBDNG", "上海\tBLANG:IHA", "中国\tIBHO:HLO", "时间\tIBL:IBDAN", "坏\tX:"}),
       MaterialRefusal::TooFewEntries, 0, "可用的条目只有4条，一场比赛至少要5条。"},
      {"five chords without a colon", fewColons, MaterialRefusal::TooManyInvalidLines, 0,
       "有5行编码缺少冒号，比赛开始时读到第5行这样的行就会停止，请改正这些行。"},
  };
  for (const Case& c : cases) {
    const MaterialCheck check = checkMaterialBytes(c.bytes);
    EXPECT_EQ(check.refusal, c.refusal) << c.name;
    if (c.line != kAnyLine) {
      EXPECT_EQ(check.refusalLine, c.line) << c.name;
    }
    // A refused file yields no bytes for the bank and is never usable as it is.
    EXPECT_TRUE(check.bankBytes.empty()) << c.name;
    EXPECT_FALSE(check.usableAsItIs()) << c.name;
    // Cases with an empty text check only the refusal and its line.
    if (!c.text.empty()) {
      EXPECT_EQ(refusalText(check), c.text) << c.name;
    }
  }
}

// Whatever the checker lets through, a match start takes: at least as many
// legal entries as the checker counted, and no box.
TEST(MaterialCheck, AFileTheCheckerAcceptsStartsAMatch) {
  std::string fourBadColons = kFiveWords;
  // One colonless line fewer than the refusing count, so the file is still accepted.
  for (int i = 0; i < kMostInvalidLines - 1; ++i) fourBadColons += "坏\tAB\r\n";
  for (const std::string& text :
       {kFiveWords, fourBadColons, kFiveWords + crlfLines({"x\tBAX:FL", "y\tA:B:N", "z\tA:||B:", "标题"})}) {
    const MaterialCheck check = checkMaterialBytes(text);
    ASSERT_FALSE(check.refused()) << text;
    MaterialSet set;
    // The bank bytes are read back as UTF-8 and parsed as a match start would parse them.
    EXPECT_TRUE(set.Parse(gbkToUtf8(check.bankBytes), 10)) << text;
    // The check is at least, not equal, because the parser may keep lines the checker skipped.
    EXPECT_GE(set.legalCount(), check.entries) << text;
  }
}

TEST(MaterialCheck, FilesThatCannotBeReadSayWhy) {
  TempFolder folder;
  // The folder is named like a .txt file, so only its kind, not its name, can refuse it.
  std::filesystem::create_directories(folder.path() / "folder.txt");
  // The file is one byte past kMaxMaterialBytes; it is refused by size whatever the added bytes
  // hold.
  std::filesystem::resize_file(folder.write("huge.txt", kFiveWords), kMaxMaterialBytes + 1);
  struct Case {
    std::filesystem::path path;
    MaterialRefusal refusal;
  };
  std::vector<Case> cases = {
      {folder.path() / "missing.txt", MaterialRefusal::Missing},
      {folder.path() / "folder.txt", MaterialRefusal::Folder},
      {folder.path() / "huge.txt", MaterialRefusal::TooLarge},
  };
#if !defined(_WIN32)
  const std::filesystem::path pipe = folder.path() / "pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  cases.push_back({pipe, MaterialRefusal::NotAFile});  // and the check does not wait for a writer
#endif
  // Each path is refused by what it is on disk; the good file afterwards shows the same call still
  // counts entries.
  for (const Case& c : cases) EXPECT_EQ(checkMaterialFile(c.path).refusal, c.refusal) << c.path;
  EXPECT_EQ(checkMaterialFile(folder.write("good.txt", utf8ToGbk(kFiveWords))).entries, 5);
}

}  // namespace
}  // namespace qiru
