// qiru-steno check: what a material author reads for good and broken files,
// and the exit status a script can test.

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <sstream>
#include <vector>

#include "materials/material_file.h"
#include "materials/utf8_path.h"
#include "support/text_encoding.h"
#include "material_lines.h"
#include "temp_folder.h"
#include "tools/qiru_steno/command.h"

namespace qiru::cli {
extern const Command kCheckCommand;
}  // namespace qiru::cli

namespace qiru {
namespace {

struct CheckRun {
  int status;
  std::string out, err;
};

CheckRun check(const std::vector<std::string>& files) {
  std::ostringstream out, err;
  const int status = cli::kCheckCommand.run(files, out, err);
  return {status, out.str(), err.str()};
}

// A bad code and a line without a TAB: both named by their line, and the
// file still plays with its five good entries.
TEST(CheckCommand, EveryFaultyLineIsNamedWithItsNumberAndCause) {
  TempFolder folder;
  const auto file = utf8Of(folder.write("课.txt", utf8ToGbk(kFiveWords + crlfLines({"坏\tBOGX:IBDNG", "没有TAB的行"}))));
  const CheckRun run = check({file});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, file + "：第6行：编码里的“X”不是键名，键名只有大写的RHANVFLUOGBDI\n" +  //
                         file + "：第7行：没有TAB，文字和编码之间要用TAB隔开\n" +                //
                         file + "：可以比赛，可用条目5条，另有2行不算条目。\n");
}

// Files an import would convert cannot be played as they are: the status
// says so, and the line says what the import does about it.
TEST(CheckCommand, Utf8AndLfFilesPlayOnlyOnceImported) {
  TempFolder folder;
  std::string lfOnly = utf8ToGbk(kFiveWords);
  std::erase(lfOnly, '\r');
  const auto utf8 = utf8Of(folder.write("utf8.txt", kFiveWords));
  const auto lf = utf8Of(folder.write("lf.txt", lfOnly));
  const CheckRun run = check({utf8, lf});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, utf8 + "：导入后可以比赛，可用条目5条。这是UTF-8文本，比赛按GBK读它会显示乱码，导入时会转换为GBK。\n" +
                         lf + "：导入后可以比赛，可用条目5条。有的行只以LF结尾，比赛会把它们读成一行，导入时会改为CR LF。\n");
}

// Names that are no material file: each gets its cause, the check goes on
// to the next and ends with status 1; nothing waits for a writer that
// never comes.
TEST(CheckCommand, FilesThatCannotBeMaterialsAreRefusedWithTheirCause) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / pathFromUtf8("题库"));
  const std::string huge = utf8Of(folder.path() / "huge.txt");
  std::filesystem::resize_file(folder.write("huge.txt", kFiveWords), kMaxMaterialBytes + 1);
  struct Case {
    std::string file;
    std::string saying;
  };
  std::vector<Case> cases = {
      {utf8Of(folder.path() / pathFromUtf8("题库")), "不能用来比赛：这是文件夹"},
      {huge, "不能用来比赛：文件太大（超过16MB）"},
      {utf8Of(folder.path() / "missing.txt"), "不能用来比赛：文件不存在"},
      {utf8Of(folder.write("empty.txt", "")), "不能用来比赛：文件是空的"},
      {utf8Of(folder.write("few.txt", utf8ToGbk(crlfLines({"北京\tBOG:IBDNG"})))), "可用的条目只有1条"},
  };
#if !defined(_WIN32)
  // Windows has no named pipes among the files of a folder.
  const std::string pipe = utf8Of(folder.path() / "pipe.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  cases.push_back({pipe, "不能用来比赛：这不是普通文件"});
#endif
  for (const auto& c : cases) {
    const std::string good = utf8Of(folder.write("good.txt", utf8ToGbk(kFiveWords)));
    const CheckRun run = check({c.file, good});
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_TRUE(run.out.starts_with(c.file + "：")) << run.out;
    EXPECT_NE(run.out.find(c.saying), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(good + "：可以比赛，可用条目5条。"), std::string::npos) << "the check goes on: " << run.out;
  }
}

TEST(CheckCommand, NoFileIsAUsageError) {
  const CheckRun run = check({});
  EXPECT_EQ(run.status, cli::kUsageError);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("请指定至少一个比赛素材文件"), std::string::npos);
}

}  // namespace
}  // namespace qiru
