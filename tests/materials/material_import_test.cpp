// Importing a material into the bank's user folder: a first import, the
// same file again, another file of the same name, files the checker
// refuses or converts, and imports that fail.

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "materials/material_file.h"
#include "materials/material_import.h"
#include "materials/utf8_path.h"
#include "support/headless_messages.h"
#include "support/text_encoding.h"
#include "material_lines.h"
#include "temp_folder.h"

namespace qiru {
namespace {

using Kind = ImportOutcome::Kind;

// kLesson is already GBK with CR LF, so it imports byte for byte. kOtherLesson adds one line,
// giving same-name files with different content.
const std::string kLesson = utf8ToGbk(kFiveWords);
const std::string kOtherLesson = utf8ToGbk(kFiveWords + crlfLines({"我们\tO:BFN"}));

// A bank with one material, scanned, and a folder outside it to import from.
struct ImportScene {
  // root is declared first because bankFolder and bank are built from its path in declaration
  // order.
  TempFolder root;
  std::filesystem::path bankFolder = root.path() / pathFromUtf8("比赛题库");
  QuestionBank bank{bankFolder};
  HeadlessMessages messages;

  ImportScene() {
    root.write("比赛题库/1.基础/单音节.txt", kLesson);
    // The scan makes the shipped file item 1, so the first import becomes item 2.
    bank.scanQuestionBank();
  }
  std::filesystem::path chosen(std::string_view name, std::string_view content) const {
    // Chosen files go under a folder beside the bank folder, outside it.
    return root.write(std::string("下载/") + std::string(name), content);
  }
  std::filesystem::path inUserFolder(std::string_view name) const {
    return bankFolder / pathFromUtf8("6.用户赛题") / pathFromUtf8(name);
  }
  // Messages go to HeadlessMessages so the tests can read each box that would have been shown.
  ImportOutcome importFile(const std::filesystem::path& file) { return importMaterial(bank, file, &messages); }
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    // Caption and text are joined, so an expected string such as "错误：…" begins with the caption.
    for (const auto& record : messages.records()) texts.push_back(record.request.caption + record.request.text);
    return texts;
  }
};

TEST(MaterialImport, FirstImportCreatesTheUserFolderCopiesAndLists) {
  ImportScene scene;
  const ImportOutcome outcome = scene.importFile(scene.chosen("Lesson1.txt", kLesson));
  EXPECT_EQ(outcome.kind, Kind::Added);
  EXPECT_EQ(outcome.itemValue, 2);
  // Right after the import, the display name keeps the case of the chosen file.
  EXPECT_EQ(scene.bank.materials().back().displayName, "6.用户赛题-Lesson1");
  const auto target = scene.inUserFolder("Lesson1.txt");
  EXPECT_EQ(scene.bank.pathOf(2), target);
  EXPECT_EQ(readBytes(target), kLesson);
  EXPECT_TRUE(scene.messages.records().empty()) << "a good file needs no word";

  // The next start lists it as the bank shows every file: in lower case.
  scene.bank.scanQuestionBank();
  // After a rescan the name is in lower case; the item is found by its path, not assumed to still
  // be 2.
  EXPECT_EQ(scene.bank.materials()[scene.bank.itemValueOf(target) - 1].displayName, "6.用户赛题-lesson1");
}

TEST(MaterialImport, TheSameFileAgainSelectsItAndCopiesNothing) {
  ImportScene scene;
  const auto file = scene.chosen("Lesson1.txt", kLesson);
  ASSERT_EQ(scene.importFile(file).kind, Kind::Added);
  // Chosen again, from where it was and from inside the bank itself.
  for (const auto& again : {file, scene.inUserFolder("Lesson1.txt")}) {
    const ImportOutcome outcome = scene.importFile(again);
    EXPECT_EQ(outcome.kind, Kind::Selected) << again;
    EXPECT_EQ(outcome.itemValue, 2);
  }
  // A count of 2 shows that no second copy was listed.
  EXPECT_EQ(scene.bank.count(), 2);
  EXPECT_TRUE(scene.messages.records().empty());
}

TEST(MaterialImport, TheSameFilePutThereByHandIsListedOnImport) {
  ImportScene scene;
  // The file is placed by hand without a rescan, so the bank does not list it yet. Importing the
  // same content adds it instead of refusing it.
  scene.root.write("比赛题库/6.用户赛题/Lesson1.txt", kLesson);
  const ImportOutcome outcome = scene.importFile(scene.chosen("Lesson1.txt", kLesson));
  EXPECT_EQ(outcome.kind, Kind::Added);
  EXPECT_EQ(scene.bank.pathOf(outcome.itemValue), scene.inUserFolder("Lesson1.txt"));
}

TEST(MaterialImport, ANameTakenByOtherContentIsRefusedAndTheBankKeepsItsFile) {
  ImportScene scene;
  ASSERT_EQ(scene.importFile(scene.chosen("Lesson1.txt", kLesson)).kind, Kind::Added);
  TempFolder elsewhere;
  // The file has the same name but comes from another folder with different content.
  const ImportOutcome outcome = scene.importFile(elsewhere.write("Lesson1.txt", kOtherLesson));
  EXPECT_EQ(outcome.kind, Kind::Refused);
  EXPECT_EQ(scene.messageTexts(), std::vector<std::string>{"错误：已存在同名但内容不同的比赛素材！"});
  // The file already in the bank is not overwritten.
  EXPECT_EQ(readBytes(scene.inUserFolder("Lesson1.txt")), kLesson);
  EXPECT_EQ(scene.bank.count(), 2);
}

// A UTF-8 file goes into the bank as the GBK a match reads, with CR LF
// line ends, and the box says so; chosen again it is the same material.
TEST(MaterialImport, Utf8IsImportedAsGbkAndSaysSo) {
  ImportScene scene;
  std::string lfOnly = kFiveWords;
  std::erase(lfOnly, '\r');
  // The file is UTF-8 with LF line ends, so both conversions are reported in one message.
  const auto file = scene.chosen("课文.txt", lfOnly);
  const ImportOutcome outcome = scene.importFile(file);
  ASSERT_EQ(outcome.kind, Kind::Added);
  // The converted bytes equal kLesson, the GBK and CR LF form of the same text.
  EXPECT_EQ(readBytes(scene.inUserFolder("课文.txt")), kLesson);
  EXPECT_EQ(scene.messageTexts(),
            std::vector<std::string>{"提示已导入“课文.txt”。已从UTF-8转换为GBK。只以LF结尾的行已改为以CR LF结尾。"});
  MaterialSet set;
  ASSERT_TRUE(loadMaterialFile(set, scene.inUserFolder("课文.txt"), 0, nullptr));
  EXPECT_EQ(set.codeDictionary().LookupText("OGB:NGBDI"), "北京") << "plays in readable Chinese";

  // Choosing the UTF-8 file again is compared with the converted bank copy and recognised as the
  // same material.
  EXPECT_EQ(scene.importFile(file).kind, Kind::Selected) << "its converted content is what the bank holds";
}

TEST(MaterialImport, LinesTheCheckerSkipsAreListedAfterTheImport) {
  ImportScene scene;
  std::string text = kFiveWords;
  for (int i = 0; i < 12; ++i) text += "标题\r\n";
  const ImportOutcome outcome = scene.importFile(scene.chosen("带标题.txt", utf8ToGbk(text)));
  ASSERT_EQ(outcome.kind, Kind::Added);
  ASSERT_EQ(scene.messages.records().size(), 1u);
  const MessageRequest told = scene.messages.records()[0].request;
  EXPECT_EQ(told.caption, "提示");
  EXPECT_EQ(told.text.find("已导入“带标题.txt”。\r\n有12行不算条目，请改正：\r\n第6行：没有TAB"), 0u) << told.text;
  EXPECT_NE(told.text.find("第15行：没有TAB，文字和编码之间要用TAB隔开\r\n……另有2行"), std::string::npos)
      << "ten lines, then how many more: " << told.text;
}

// Files that are no material: each is refused with its cause, and the
// bank is left as it was.
TEST(MaterialImport, FilesThatAreNoMaterialAreRefusedWithTheirCause) {
  // The fixed seed gives the same bytes on each run.
  std::mt19937 random(5);
  std::string randomBytes(2048, '\0');
  for (char& byte : randomBytes) byte = static_cast<char>(random());
  struct Case {
    std::string name, bytes, saying;
  };
  // "程序.exe" carries a good lesson and is refused only for its extension. "太少.txt" lists its
  // skipped line after the count.
  const Case cases[] = {
      {"空.txt", "", "不能导入“空.txt”：\r\n文件是空的，没有一个条目。"},
      {"乱码.txt", randomBytes, "这不是文本文件"},
      {"程序.exe", kLesson, "只能导入扩展名为.txt的文本文件。"},
      {"太少.txt", utf8ToGbk(crlfLines({"北京\tBOG:IBDNG", "上海\tBLANG:IHA", "坏\tBOGX:IBDNG"})),
       "可用的条目只有2条，一场比赛至少要5条。\r\n第3行：编码里的“X”不是键名"},
      {"笑脸.txt", kFiveWords + "笑😀\tA:\r\n", "第6行的“😀”在GBK里没有"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh scene, so the folder and count checks see only that case.
    ImportScene scene;
    const ImportOutcome outcome = scene.importFile(scene.chosen(c.name, c.bytes));
    EXPECT_EQ(outcome.kind, Kind::Refused) << c.name;
    const std::vector<std::string> told = scene.messageTexts();
    ASSERT_EQ(told.size(), 1u) << c.name;
    EXPECT_TRUE(told[0].starts_with("错误：")) << told[0];
    EXPECT_NE(told[0].find(c.saying), std::string::npos) << told[0];
    // A refusal never creates the user folder.
    EXPECT_FALSE(std::filesystem::exists(scene.bankFolder / pathFromUtf8("6.用户赛题"))) << c.name;
    EXPECT_EQ(scene.bank.count(), 1) << c.name;
  }
}

TEST(MaterialImport, AFileLargerThanAMaterialMayBeIsRefused) {
  ImportScene scene;
  const auto file = scene.chosen("大.txt", kLesson);
  // resize_file pads the file well past the limit, so it is refused before its content matters.
  std::filesystem::resize_file(file, 20 * 1024 * 1024);
  const ImportOutcome outcome = scene.importFile(file);
  EXPECT_EQ(outcome.kind, Kind::Refused);
  EXPECT_NE(outcome.refusal.find("文件太大（超过16MB）"), std::string::npos) << outcome.refusal;
  EXPECT_FALSE(std::filesystem::exists(scene.bankFolder / pathFromUtf8("6.用户赛题")));
}

TEST(MaterialImport, ImportsThatCannotBeDone) {
  {
    ImportScene scene;
    // An empty path is the cancelled choice: nothing is shown and no folder is made.
    EXPECT_EQ(scene.importFile({}).kind, Kind::NothingChosen);  // the dialog was cancelled
    EXPECT_TRUE(scene.messages.records().empty());
    EXPECT_FALSE(std::filesystem::exists(scene.bankFolder / pathFromUtf8("6.用户赛题")));
  }
  {
    ImportScene scene;
    EXPECT_EQ(scene.importFile(scene.root.path() / pathFromUtf8("下载") / pathFromUtf8("没有这个文件.txt")).kind, Kind::Refused);
    EXPECT_EQ(scene.messageTexts(), std::vector<std::string>{"错误：不能导入“没有这个文件.txt”：\r\n文件不存在，请检查文件名。"});
  }
  {
    ImportScene scene;  // a folder chosen instead of a file
    std::filesystem::create_directories(scene.root.path() / pathFromUtf8("下载") / pathFromUtf8("文件夹.txt"));
    EXPECT_EQ(scene.importFile(scene.root.path() / pathFromUtf8("下载") / pathFromUtf8("文件夹.txt")).kind, Kind::Refused);
    EXPECT_EQ(scene.messageTexts(),
              std::vector<std::string>{"错误：不能导入“文件夹.txt”：\r\n这是文件夹，请指定其中的比赛素材文件。"});
    EXPECT_EQ(scene.bank.count(), 1);
  }
}

// A disk that fills up part way through the copy: the user is told, nothing
// is left in the bank, and once there is room again the same file imports.
TEST(MaterialImport, ACopyThatFailsPartWayLeavesNothingBehind) {
  ImportScene scene;
  const auto file = scene.chosen("速录练习.txt", kLesson);
  std::filesystem::path written;
  // diskFull writes the first seven bytes to the path it is given, then reports failure as a disk
  // that filled mid-copy would.
  const MaterialWriter diskFull = [&](std::string_view bytes, const std::filesystem::path& to) {
    std::ofstream(to, std::ios::binary) << bytes.substr(0, 7);  // what fitted before the disk was full
    written = to;
    return false;
  };
  const ImportOutcome outcome = importMaterial(scene.bank, file, &scene.messages, diskFull);
  EXPECT_EQ(outcome.kind, Kind::Refused);
  EXPECT_EQ(outcome.refusal, kImportFailed);
  EXPECT_EQ(scene.messageTexts(), std::vector<std::string>{"错误：导入文件失败！"});
  // The partial copy is written in the user folder under a name other than the target's.
  EXPECT_EQ(written.parent_path(), scene.bankFolder / pathFromUtf8("6.用户赛题")) << "the copy goes beside its target";
  EXPECT_NE(written.filename(), file.filename()) << "and under another name until it is whole";
  // The partial file is removed, so the folder is left empty.
  EXPECT_TRUE(std::filesystem::is_empty(scene.bankFolder / pathFromUtf8("6.用户赛题")));
  EXPECT_EQ(scene.bank.count(), 1);
  scene.bank.scanQuestionBank();
  // A rescan finds nothing, so no partial file was left under a listable name.
  EXPECT_EQ(scene.bank.count(), 1) << "the next start lists no partial file";

  // With the default writer the same file then imports whole.
  const ImportOutcome again = scene.importFile(file);
  EXPECT_EQ(again.kind, Kind::Added);
  EXPECT_EQ(readBytes(scene.inUserFolder("速录练习.txt")), kLesson);
}

}  // namespace
}  // namespace qiru
