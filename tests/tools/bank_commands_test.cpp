// qiru-steno bank and import, run in-process: the bank listed as the
// window's material box lists it, files imported by the window's rules,
// and a full disk that leaves nothing partial behind.

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/mount.h>
#endif

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "materials/utf8_path.h"
#include "support/text_encoding.h"
#include "tests/materials/material_lines.h"
#include "tests/materials/temp_folder.h"
#include "tools/qiru_steno/command.h"

namespace qiru::cli {
extern const Command kBankCommand;
extern const Command kImportCommand;
}  // namespace qiru::cli

namespace qiru {
namespace {

struct CommandRun {
  int status;
  std::string out, err;
};

CommandRun run(const cli::Command& command, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = command.run(args, out, err);
  return {status, out.str(), err.str()};
}

// A file's path in the bank as the commands print it: with the system's
// separators (backslashes on Windows).
std::string inBank(const std::string& bank, std::string_view file) {
  return utf8Of((pathFromUtf8(bank) / pathFromUtf8(file)).make_preferred());
}

TEST(BankCommands, TheBankIsListedInTheMaterialBoxsOrder) {
  TempFolder root;
  for (const char* name : {"北京.txt", "上海.txt", "阿里.txt", "中国.txt", "6.用户赛题/Lesson1.txt", "abc.txt"}) {
    root.write(std::string("题库/") + name, "x");
  }
  const std::string bank = utf8Of(root.path() / pathFromUtf8("题库"));
  const CommandRun listed = run(cli::kBankCommand, {"--bank", bank});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "6.用户赛题-lesson1\t" + inBank(bank, "6.用户赛题/Lesson1.txt") + "\n" +  //
                            "abc\t" + inBank(bank, "abc.txt") + "\n" +                            //
                            "阿里\t" + inBank(bank, "阿里.txt") + "\n" +                          //
                            "北京\t" + inBank(bank, "北京.txt") + "\n" +                          //
                            "上海\t" + inBank(bank, "上海.txt") + "\n" +                          //
                            "中国\t" + inBank(bank, "中国.txt") + "\n");
}

TEST(BankCommands, WrongCommandLines) {
  TempFolder root;
  const std::string file = utf8Of(root.write("file", "x"));
  const struct {
    const cli::Command& command;
    std::vector<std::string> args;
    int status;
    std::string saying;
  } cases[] = {
      {cli::kBankCommand, {"--bank"}, cli::kUsageError, "qiru-steno bank：--bank 后面要写一个文件夹"},
      {cli::kBankCommand, {"--bank", "a", "--bank", "b"}, cli::kUsageError, "--bank 只能给一次"},
      {cli::kBankCommand, {"--folder", "a"}, cli::kUsageError, "不认识的选项“--folder”"},
      {cli::kBankCommand, {"--bank", file}, 1, "不是文件夹"},
      {cli::kImportCommand, {"--bank", file}, cli::kUsageError, "qiru-steno import：请指定至少一个比赛素材文件"},
      {cli::kImportCommand, {"--bank"}, cli::kUsageError, "qiru-steno import：--bank 后面要写一个文件夹"},
  };
  for (const auto& c : cases) {
    const CommandRun done = run(c.command, c.args);
    EXPECT_EQ(done.status, c.status) << done.err;
    EXPECT_NE(done.err.find(c.saying), std::string::npos) << done.err;
  }
}

// One line per file; a file whose content is in the bank already is no
// failure, another content under a taken name is.
TEST(BankCommands, ImportSaysWhatBecameOfEachFile) {
  TempFolder root;
  const std::string lessonBytes = utf8ToGbk(kFiveWords);
  root.write("题库/1.基础/单音节.txt", lessonBytes);
  const std::string bank = utf8Of(root.path() / pathFromUtf8("题库"));
  const std::string lesson = utf8Of(root.write("下载/速录练习.txt", lessonBytes));
  const std::string again = utf8Of(root.write("别处/速录练习.txt", kFiveWords));  // the same, written as UTF-8
  const std::string other = utf8Of(root.write("另一处/速录练习.txt", utf8ToGbk(kFiveWords + "我们\tO:BFN\r\n")));
  const std::string missing = utf8Of(root.path() / pathFromUtf8("没有.txt"));
  const std::string target = inBank(bank, "6.用户赛题/速录练习.txt");

  const CommandRun first = run(cli::kImportCommand, {"--bank", bank, lesson, again});
  EXPECT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(first.out, lesson + "：已导入，题库里名为“6.用户赛题-速录练习”（" + target + "）。\n" + again +
                           "：题库里已有，名为“6.用户赛题-速录练习”（" + target + "）。\n");

  const CommandRun refused = run(cli::kImportCommand, {"--bank", bank, other, missing});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find(other + "：未导入：已存在同名但内容不同的比赛素材！\n"), std::string::npos)
      << refused.out;
  EXPECT_NE(refused.out.find(missing + "：未导入：文件不存在，请检查文件名。\n"), std::string::npos) << refused.out;
  EXPECT_EQ(readBytes(pathFromUtf8(target)), lessonBytes) << "the bank keeps its file";
  EXPECT_NE(run(cli::kBankCommand, {"--bank", bank}).out.find("6.用户赛题-速录练习\t" + target), std::string::npos);
}

// What the checker finds is said after the file's line: the conversion on
// it, each skipped line after it; a file it refuses is not imported, with
// the cause, and the whole import ends with status 1.
TEST(BankCommands, ImportSaysWhatTheCheckerFound) {
  TempFolder root;
  const std::string bank = utf8Of(root.path() / pathFromUtf8("题库"));
  std::filesystem::create_directories(pathFromUtf8(bank));
  std::string lfOnly = kFiveWords + "坏\tBOGX:IBDNG\r\n";
  std::erase(lfOnly, '\r');
  const std::string utf8 = utf8Of(root.write("下载/课文.txt", lfOnly));
  const std::string empty = utf8Of(root.write("下载/空.txt", ""));
  const std::string few = utf8Of(root.write("下载/少.txt", utf8ToGbk("北京\tBOG:IBDNG\r\n没有TAB\r\n")));
  const std::string program = utf8Of(root.write("下载/程序.exe", utf8ToGbk(kFiveWords)));
  const std::string large = utf8Of(root.write("下载/大.txt", utf8ToGbk(kFiveWords)));
  std::filesystem::resize_file(pathFromUtf8(large), 20 * 1024 * 1024);

  const CommandRun done = run(cli::kImportCommand, {"--bank", bank, utf8, empty, few, program, large});
  EXPECT_EQ(done.status, 1);
  EXPECT_EQ(done.out, utf8 + "：已导入，题库里名为“6.用户赛题-课文”（" + inBank(bank, "6.用户赛题/课文.txt") +
                          "）。已从UTF-8转换为GBK。只以LF结尾的行已改为以CR LF结尾。\n" +
                          utf8 + "：第6行：编码里的“X”不是键名，键名只有大写的RHANVFLUOGBDI\n" +
                          empty + "：未导入：文件是空的，没有一个条目。\n" +
                          few + "：未导入：可用的条目只有1条，一场比赛至少要5条。\n" +
                          few + "：第2行：没有TAB，文字和编码之间要用TAB隔开\n" +
                          program + "：未导入：只能导入扩展名为.txt的文本文件。\n" +
                          large + "：未导入：文件太大（超过16MB），比赛素材是几百KB以内的文本文件，请检查是否选错了文件。\n");
  EXPECT_EQ(readBytes(pathFromUtf8(inBank(bank, "6.用户赛题/课文.txt"))), utf8ToGbk(kFiveWords + "坏\tBOGX:IBDNG\r\n"));
}

// A bank on a disk too small for the file: the import fails and leaves no
// partial file that a later start would list. Needs the right to mount a
// small in-memory file system.
TEST(BankCommands, AFullDiskLeavesNothingPartialBehind) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows mounts no small in-memory disk for a test";
#else
  TempFolder root;
  const std::filesystem::path disk = root.path() / pathFromUtf8("小盘");
  std::filesystem::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  }
  const std::string bank = utf8Of(disk / pathFromUtf8("题库"));
  std::filesystem::create_directories(disk / pathFromUtf8("题库"));
  std::string largeText = kFiveWords;
  while (largeText.size() < 256 * 1024) largeText += "北京\tBOG:IBDNG\r\n";
  const std::string large = utf8Of(root.write("下载/大文件.txt", utf8ToGbk(largeText)));
  const std::string small = utf8Of(root.write("下载/小文件.txt", utf8ToGbk(kFiveWords)));

  const CommandRun full = run(cli::kImportCommand, {"--bank", bank, large, small});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.out.find(large + "：未导入：导入文件失败！请检查"), std::string::npos) << full.out;
  EXPECT_NE(full.out.find(small + "：已导入，题库里名为“6.用户赛题-小文件”"), std::string::npos) << full.out;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(disk / pathFromUtf8("题库/6.用户赛题"))) {
    left.push_back(utf8Of(entry.path().filename()));
  }
  EXPECT_EQ(left, std::vector<std::string>{"小文件.txt"});
  EXPECT_EQ(run(cli::kBankCommand, {"--bank", bank}).out, "6.用户赛题-小文件\t" + inBank(bank, "6.用户赛题/小文件.txt") + "\n");
  ::umount(disk.c_str());
#endif
}

}  // namespace
}  // namespace qiru
