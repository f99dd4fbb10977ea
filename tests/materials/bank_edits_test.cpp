// Renaming and deleting materials: only those in the user folder, never
// over another file, and the other materials keep their item values.

#include <gtest/gtest.h>

#include "materials/bank_edits.h"
#include "materials/utf8_path.h"
#include "temp_folder.h"

namespace qiru {
namespace {

// A bank with a shipped material and two imported ones, scanned:
// item 1 is 1.基础/单音节.txt, items 2 and 3 the user folder's.
struct EditScene {
  // root is declared first because members are built in declaration order, and folder and bank
  // both use root's path.
  TempFolder root;
  std::filesystem::path folder = root.path() / pathFromUtf8("比赛题库");
  QuestionBank bank{folder};

  EditScene() {
    root.write("比赛题库/1.基础/单音节.txt", "shipped");
    root.write("比赛题库/6.用户赛题/Lesson1.txt", "one");
    root.write("比赛题库/6.用户赛题/Lesson2.txt", "two");
    // The scan runs after the files are written, so it numbers them from disk: the shipped file is
    // item 1 and the two user files are items 2 and 3.
    bank.scanQuestionBank();
  }
  std::filesystem::path user(std::string_view name) const { return bank.userFolder() / pathFromUtf8(name); }
  std::string nameOf(std::int32_t itemValue) const {
    // Item values count from 1, so value n reads materials()[n - 1]; only values that exist are
    // passed here.
    return bank.materials()[static_cast<std::size_t>(itemValue - 1)].displayName;
  }
};

TEST(BankEdits, OnlyMaterialsInTheUserFolderMayBeRenamedOrDeleted) {
  EditScene scene;
  ASSERT_EQ(scene.nameOf(1), "1.基础-单音节");
  EXPECT_FALSE(scene.bank.isUserMaterial(1));
  EXPECT_TRUE(scene.bank.isUserMaterial(2));
  // 0 and 4 lie outside the three items and are answered false, not treated as an error.
  EXPECT_FALSE(scene.bank.isUserMaterial(0));
  EXPECT_FALSE(scene.bank.isUserMaterial(4));
  // Renaming and deleting a shipped item give the same refusal text, and the checks below show its
  // file and name are left as they were.
  for (const BankEdit& edit : {renameUserMaterial(scene.bank, 1, "新名字"), deleteUserMaterial(scene.bank, 1)}) {
    EXPECT_FALSE(edit.done);
    EXPECT_EQ(edit.refusal, "只能改名或删除“6.用户赛题”里的比赛素材。");
  }
  EXPECT_EQ(readBytes(scene.folder / pathFromUtf8("1.基础/单音节.txt")), "shipped");
  EXPECT_EQ(scene.nameOf(1), "1.基础-单音节");
}

TEST(BankEdits, ARenamedMaterialKeepsItsItemValueAndContent) {
  EditScene scene;
  // The surrounding spaces are trimmed, and .txt is added because the typed name has no extension.
  const BankEdit edit = renameUserMaterial(scene.bank, 2, "  第一课 ");
  ASSERT_TRUE(edit.done) << edit.refusal;
  EXPECT_FALSE(std::filesystem::exists(scene.user("Lesson1.txt")));
  EXPECT_EQ(readBytes(scene.user("第一课.txt")), "one");
  EXPECT_EQ(scene.bank.pathOf(2), scene.user("第一课.txt"));
  EXPECT_EQ(scene.nameOf(2), "6.用户赛题-第一课");
  // The rename changes only item 2's path, so item 3 keeps both its value and its file.
  EXPECT_EQ(scene.bank.pathOf(3), scene.user("Lesson2.txt")) << "the others stay where they were";

  ASSERT_TRUE(renameUserMaterial(scene.bank, 2, "Lesson1.TXT").done) << "an extension given is kept";
  EXPECT_EQ(scene.bank.pathOf(2), scene.user("Lesson1.TXT"));
  // Renaming to the name the file already has succeeds and leaves it as it is.
  EXPECT_TRUE(renameUserMaterial(scene.bank, 2, "Lesson1.TXT").done) << "the same name changes nothing";
}

TEST(BankEdits, NamesThatCannotBeFileNamesAreRefused) {
  EditScene scene;
  const struct {
    std::string typed, refusal;
  } cases[] = {
      {"", "名字不能是空的。"},
      {" \u3000 ", "名字不能是空的。"},
      {"a/b", "名字里不能有 \\ / : * ? \" < > | 这些字符。"},
      {"问题?", "名字里不能有 \\ / : * ? \" < > | 这些字符。"},
      {"..", "名字不能以“.”开头或结尾。"},
      {".隐藏", "名字不能以“.”开头或结尾。"},
      {std::string(300, 'x'), "名字太长了。"},
      {"Lesson2", "已有名为“Lesson2.txt”的比赛素材，请换一个名字。"},
  };
  // Every name is tried on item 2 against the same scene; because each is refused, nothing moves
  // between cases. "Lesson2" becomes Lesson2.txt, which item 3 already uses.
  for (const auto& c : cases) {
    const BankEdit edit = renameUserMaterial(scene.bank, 2, c.typed);
    EXPECT_FALSE(edit.done) << c.typed;
    EXPECT_EQ(edit.refusal, c.refusal) << c.typed;
  }
  EXPECT_EQ(readBytes(scene.user("Lesson1.txt")), "one");
  EXPECT_EQ(readBytes(scene.user("Lesson2.txt")), "two") << "never renamed over";
}

TEST(BankEdits, ADeletedMaterialIsGoneAndTheOthersKeepTheirItemValues) {
  EditScene scene;
  // The question uses the display name in the lower case the scan gives it, but the file name
  // keeps its case.
  EXPECT_EQ(deleteQuestion(scene.bank, 2), "删除比赛素材“6.用户赛题-lesson1”？\r\n文件Lesson1.txt会从题库里删掉，不能恢复。");
  ASSERT_TRUE(deleteUserMaterial(scene.bank, 2).done);
  EXPECT_FALSE(std::filesystem::exists(scene.user("Lesson1.txt")));
  // The deleted item's slot stays with an empty path instead of being removed, so count() stays 3
  // and item 3 keeps value 3.
  EXPECT_TRUE(scene.bank.pathOf(2).empty());
  EXPECT_FALSE(scene.bank.isUserMaterial(2)) << "nothing left to rename or delete";
  EXPECT_EQ(scene.bank.pathOf(3), scene.user("Lesson2.txt"));
  EXPECT_EQ(scene.bank.count(), 3);
}

TEST(BankEdits, AFileThatWentMeanwhileIsSaidToBeGone) {
  EditScene scene;
  // The file is removed behind the bank's back, so the bank still lists item 2 with its old path.
  std::filesystem::remove(scene.user("Lesson1.txt"));
  const BankEdit edit = renameUserMaterial(scene.bank, 2, "新");
  EXPECT_FALSE(edit.done);
  EXPECT_EQ(edit.refusal, "这个比赛素材的文件已经不在了。");
  // The refusal creates nothing under the new name.
  EXPECT_FALSE(std::filesystem::exists(scene.user("新.txt")));
}

}  // namespace
}  // namespace qiru
