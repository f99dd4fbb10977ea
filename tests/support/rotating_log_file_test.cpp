// The diagnostics log's file stays within its bound, keeps the newest old
// files, and a folder that cannot take it costs the lines, never the
// program; once the folder can take it again, writing goes on.

#include "support/rotating_log_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/materials/temp_folder.h"
#if !defined(_WIN32)
#include <sys/stat.h>

#include "tests/support/without_file_powers.h"
#endif

namespace qiru {
namespace {

namespace fs = std::filesystem;

// A line of the given length, its end marked, so that a file's last line
// says which was written last.
std::string line(char mark, std::size_t bytes) { return std::string(bytes - 2, mark) + mark + '\n'; }

TEST(RotatingLogFile, NamesOldFilesBeforeTheExtension) {
  EXPECT_EQ(RotatingLogFile::oldFile("/data/qiru-pk.log", 1), fs::path("/data/qiru-pk.1.log"));
  EXPECT_EQ(RotatingLogFile::oldFile("/data/qiru-pk.log", 2), fs::path("/data/qiru-pk.2.log"));
  EXPECT_EQ(RotatingLogFile::oldFile("log", 1), fs::path("log.1"));
}

// Lines of 100 bytes into files of at most 250: each file holds two lines,
// the oldest lines leave with the oldest file, and none is ever split.
TEST(RotatingLogFile, StaysWithinItsBoundAndKeepsTheNewestOldFiles) {
  const struct {
    int oldFilesKept;
    std::vector<std::string> expected;  // the file, then the old files, newest first
  } cases[] = {
      {1, {line('e', 100), line('c', 100) + line('d', 100)}},
      {2, {line('e', 100), line('c', 100) + line('d', 100), line('a', 100) + line('b', 100)}},
      {0, {line('e', 100)}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const fs::path path = folder.path() / "qiru-pk.log";
    RotatingLogFile file(path, 250, c.oldFilesKept);
    for (const char mark : std::string("abcde")) ASSERT_TRUE(file.write(line(mark, 100))) << file.failure();
    EXPECT_EQ(readBytes(path), c.expected[0]) << c.oldFilesKept << " old files";
    for (int n = 1; n < static_cast<int>(c.expected.size()); ++n) {
      EXPECT_EQ(readBytes(RotatingLogFile::oldFile(path, n)), c.expected[static_cast<std::size_t>(n)]);
    }
    EXPECT_FALSE(fs::exists(RotatingLogFile::oldFile(path, c.oldFilesKept + 1)));
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) total += entry.file_size();
    EXPECT_LE(total, static_cast<std::uintmax_t>(250 * (c.oldFilesKept + 1)));
  }
}

// A program started again appends to its log, and counts what the file
// already holds against the bound.
TEST(RotatingLogFile, AppendsToTheFileOfAnEarlierRun) {
  TempFolder folder;
  const fs::path path = folder.write("qiru-steno.log", line('a', 200));
  RotatingLogFile file(path, 250, 1);
  ASSERT_TRUE(file.write(line('b', 40)));
  EXPECT_EQ(readBytes(path), line('a', 200) + line('b', 40));
  ASSERT_TRUE(file.write(line('c', 40)));
  EXPECT_EQ(readBytes(path), line('c', 40));
  EXPECT_EQ(readBytes(RotatingLogFile::oldFile(path, 1)), line('a', 200) + line('b', 40));
}

// The data folder is made when the first line comes.
TEST(RotatingLogFile, MakesItsFolder) {
  TempFolder folder;
  const fs::path path = folder.path() / "share" / "qiru-pk" / "qiru-pk.log";
  RotatingLogFile file(path, 1000, 1);
  ASSERT_TRUE(file.write("x\n")) << file.failure();
  EXPECT_EQ(readBytes(path), "x\n");
}

TEST(RotatingLogFile, AFileWhereItsFolderShouldBeFailsEachWriteAndTheNextTriesAgain) {
  TempFolder folder;
  const fs::path blocker = folder.write("data", "not a folder");
  RotatingLogFile file(blocker / "qiru-pk.log", 1000, 1);
  EXPECT_FALSE(file.write("lost\n"));
  EXPECT_NE(file.failure().find("folder"), std::string::npos) << file.failure();
  fs::remove(blocker);
  ASSERT_TRUE(file.write("kept\n")) << "the folder can be made now";
  EXPECT_EQ(readBytes(blocker / "qiru-pk.log"), "kept\n");
}

#if !defined(_WIN32)
// A read-only data folder (as a desktop user meets it: root's power over
// files is set aside) and a full disk (/dev/full takes no byte).
TEST(RotatingLogFile, AReadOnlyFolderOrAFullDiskFailsTheWriteOnly) {
  TempFolder folder;
  const fs::path readOnly = folder.path() / "read-only";
  fs::create_directories(readOnly);
  ::chmod(readOnly.c_str(), 0555);
  {
    const testing::WithoutFilePowers asDesktopUser;
    RotatingLogFile file(readOnly / "qiru-pk.log", 1000, 1);
    EXPECT_FALSE(file.write("lost\n"));
    EXPECT_NE(file.failure().find("opened"), std::string::npos) << file.failure();
  }
  ::chmod(readOnly.c_str(), 0755);

  const fs::path full = folder.path() / "qiru-pk.log";
  fs::create_symlink("/dev/full", full);
  RotatingLogFile file(full, 1000, 1);
  EXPECT_FALSE(file.write("lost\n"));
  EXPECT_NE(file.failure().find("writing failed"), std::string::npos) << file.failure();
  EXPECT_FALSE(file.write("lost again\n"));
}
#endif

}  // namespace
}  // namespace qiru
