// The diagnostics log: each place takes the lines from its own level up,
// watches receive what is written while they are registered, lines written
// by many threads at once all arrive whole and in each thread's order, a
// writer thread that falls behind costs lines (counted), never a wait, and
// a file that cannot be written costs the file only.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/diagnostics_log.h"
#include "support/diagnostics_queue.h"
#include "support/diagnostics_writer.h"
#include "tests/materials/temp_folder.h"

namespace qiru {
namespace {

namespace fs = std::filesystem;

constexpr LogLevel kLevels[] = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What a watch received, as "level area: text".
class Received {
 public:
  DiagnosticsWatch::Receive receiver() {
    return [this](const DiagnosticLine& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(std::string(logLevelName(line.level)) + " " + std::string(line.area) + ": " +
                       std::string(line.text));
    };
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A log with its file in a folder of its own and standard error in a file
// the test reads.
class DiagnosticsLogTest : public ::testing::Test {
 protected:
  DiagnosticsSettings settings(std::optional<LogLevel> fileLevel, std::optional<LogLevel> errorLevel) {
    DiagnosticsSettings chosen;
    chosen.file = logFile;
    chosen.fileLevel = fileLevel;
    chosen.standardErrorLevel = errorLevel;
    chosen.standardError = standardError;
    return chosen;
  }
  void SetUp() override { standardError = std::fopen((folder.path() / "stderr.txt").string().c_str(), "w+b"); }
  void TearDown() override { std::fclose(standardError); }

  std::string standardErrorText() {
    std::fflush(standardError);
    return readBytes(folder.path() / "stderr.txt");
  }

  TempFolder folder;
  fs::path logFile = folder.path() / "data" / "qiru-pk.log";
  std::FILE* standardError = nullptr;
};

TEST_F(DiagnosticsLogTest, EachPlaceTakesTheLinesFromItsLevelUp) {
  const struct {
    std::optional<LogLevel> fileLevel;
    std::optional<LogLevel> errorLevel;
    const char* inFile;  // the first letters of the levels found there
    const char* onStandardError;
  } cases[] = {
      {LogLevel::Warning, std::nullopt, "we", ""},       // the programs' default
      {LogLevel::Debug, LogLevel::Debug, "diwe", "diwe"},  // --verbose
      {LogLevel::Info, LogLevel::Error, "iwe", "e"},
      {std::nullopt, LogLevel::Warning, "", "we"},
  };
  for (const auto& c : cases) {
    fs::remove_all(logFile.parent_path());
    std::freopen((folder.path() / "stderr.txt").string().c_str(), "w+b", standardError);
    {
      DiagnosticsLog log(settings(c.fileLevel, c.errorLevel));
      for (const LogLevel level : kLevels) logDiagnostic(level, "test", std::string(logLevelName(level)) + " line");
    }
    const auto firstLetters = [](const std::string& text) {
      std::string letters;
      for (const std::string& line : linesOf(text)) {
        std::smatch found;
        if (std::regex_search(line, found, std::regex(" (debug|info|warning|error) test: \\1 line$"))) {
          letters += found[1].str()[0];
        } else {
          ADD_FAILURE() << "a line not written here: " << line;
        }
      }
      return letters;
    };
    EXPECT_EQ(firstLetters(fs::exists(logFile) ? readBytes(logFile) : ""), c.inFile);
    EXPECT_EQ(firstLetters(standardErrorText()), c.onStandardError);
    EXPECT_EQ(fs::exists(logFile), std::string(c.inFile).size() > 0) << "a file only once it has a line";
  }
}

// The wall clock's local time to the millisecond labels each line; breaks
// in the text do not break the line; a text too long for the queue's slot
// is cut at a character and says so.
TEST_F(DiagnosticsLogTest, ALineIsTheLocalTimeLevelAreaAndText) {
  const std::string longText = std::string(kDiagnosticTextBytes - 1, 'x') + "是";
  {
    DiagnosticsLog log(settings(LogLevel::Info, std::nullopt));
    logDiagnostic(LogLevel::Info, "history", "无法创建比赛历史文件：\r\n/x/history.sqlite3\tdisk I/O error");
    logDiagnostic(LogLevel::Error, "usb", longText);
  }
  const std::vector<std::string> lines = linesOf(readBytes(logFile));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} info history: .*)")))
      << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" info history: 无法创建比赛历史文件：  /x/history.sqlite3 disk I/O error"))
      << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" error usb: " + std::string(kDiagnosticTextBytes - 1, 'x') + "…"))
      << "the three bytes of 是 do not fit: " << lines[1];

  const DiagnosticLine fixed{.wallMs = 1'700'000'000'042, .level = LogLevel::Warning, .area = "machine", .text = "x"};
  EXPECT_TRUE(formatDiagnosticLine(fixed).ends_with(":20.042 warning machine: x")) << formatDiagnosticLine(fixed);
}

TEST_F(DiagnosticsLogTest, AWatchReceivesTheWarningsWrittenWhileItIsRegistered) {
  DiagnosticsLog log(settings(std::nullopt, std::nullopt));
  logDiagnostic(LogLevel::Error, "usb", "before");
  Received received;
  {
    DiagnosticsWatch watch(received.receiver());
    for (const LogLevel level : kLevels) logDiagnostic(level, "usb", "while");
    log.flush();
  }
  logDiagnostic(LogLevel::Error, "usb", "after");
  log.flush();
  EXPECT_EQ(received.lines(), (std::vector<std::string>{"warning usb: while", "error usb: while"}));
}

// Only a watch wants lines: the warnings reach it, the rest is not even
// queued; with the watch gone, nothing is queued.
TEST_F(DiagnosticsLogTest, LinesNobodyWantsAreNotQueued) {
  DiagnosticsLog log(settings(std::nullopt, std::nullopt));
  DiagnosticsQueue& queue = diagnosticsQueue();
  const std::uint64_t before = queue.claimedCount();
  logDiagnostic(LogLevel::Error, "usb", "nobody reads it");
  EXPECT_EQ(queue.claimedCount(), before);
  {
    Received received;
    DiagnosticsWatch watch(received.receiver());
    logDiagnostic(LogLevel::Info, "usb", "below the watches");
    logDiagnostic(LogLevel::Warning, "usb", "for the watch");
    EXPECT_EQ(queue.claimedCount(), before + 1);
  }
  logDiagnostic(LogLevel::Warning, "usb", "nobody again");
  EXPECT_EQ(queue.claimedCount(), before + 1);
}

// Threads writing at once, as the two readers, the library's threads and
// the match do: every line arrives once, whole, and each thread's lines in
// the order it wrote them.
TEST_F(DiagnosticsLogTest, ManyThreadsWriteAtOnceAndEveryLineArrivesWholeAndInOrder) {
  constexpr int kThreads = 6;
  constexpr int kLinesEach = 400;  // together more than the queue holds
  Received received;
  {
    DiagnosticsLog log(settings(LogLevel::Warning, std::nullopt));
    DiagnosticsWatch watch(received.receiver());
    std::vector<std::thread> writers;
    std::atomic<bool> go{false};
    for (int t = 0; t < kThreads; ++t) {
      writers.emplace_back([&go, t] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kLinesEach; ++i) {
          logDiagnostic(LogLevel::Warning, "t" + std::to_string(t), std::to_string(i) + " " + std::string(40, 'a' + t));
          // A full queue drops lines: the writers leave the writer thread
          // time, as real writers (a few lines a second) always do.
          if (i % 32 == 31) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
      });
    }
    go = true;
    for (std::thread& writer : writers) writer.join();
    log.flush();
  }
  std::map<std::string, int> next;
  int arrived = 0;
  int dropped = 0;
  for (const std::string& line : received.lines()) {
    std::smatch found;
    if (std::regex_match(line, found, std::regex("warning log: (\\d+) lines were dropped.*"))) {
      dropped += std::stoi(found[1].str());
      continue;
    }
    ASSERT_TRUE(std::regex_match(line, found, std::regex("warning (t\\d): (\\d+) ([a-z]{40})"))) << line;
    const std::string thread = found[1].str();
    const int number = std::stoi(found[2].str());
    EXPECT_GE(number, next[thread]) << "out of order: " << line;
    EXPECT_EQ(found[3].str(), std::string(40, static_cast<char>('a' + (thread[1] - '0'))));
    next[thread] = number + 1;
    ++arrived;
  }
  EXPECT_EQ(arrived + dropped, kThreads * kLinesEach) << "every line arrived or was counted as dropped";
  EXPECT_EQ(linesOf(readBytes(logFile)).size(), received.lines().size()) << "the file has the same lines";
}

// A watch that holds the writer thread up (a slow observer) fills the
// queue: the writers go on at once, the lines beyond the queue are dropped,
// and the log says how many once the writer thread catches up.
TEST_F(DiagnosticsLogTest, AFullQueueDropsLinesWithACountAndNeverWaits) {
  std::atomic<bool> holding{false};
  std::atomic<bool> released{false};
  Received received;
  DiagnosticsLog log(settings(std::nullopt, std::nullopt));
  {
    DiagnosticsWatch stall([&](const DiagnosticLine& line) {
      if (line.text != "first") return;
      holding = true;
      while (!released) std::this_thread::yield();
    });
    DiagnosticsWatch watch(received.receiver());
    logDiagnostic(LogLevel::Warning, "test", "first");
    while (!holding) std::this_thread::yield();
    constexpr int kMore = static_cast<int>(kQueuedDiagnosticLines) + 50;
    for (int i = 0; i < kMore; ++i) logDiagnostic(LogLevel::Warning, "test", "more");
    released = true;
    log.flush();
  }
  const std::vector<std::string> lines = received.lines();
  ASSERT_EQ(lines.size(), kQueuedDiagnosticLines + 2) << "the first, a full queue, and the count";
  EXPECT_EQ(lines.back(), "warning log: 50 lines were dropped: they came faster than they could be written");
}

// The file cannot be written: the lines still reach standard error, and
// the log says once why the file has none.
TEST_F(DiagnosticsLogTest, AFileThatCannotBeWrittenCostsTheFileOnly) {
  folder.write("data", "a file where the data folder should be");
  {
    DiagnosticsLog log(settings(LogLevel::Warning, LogLevel::Warning));
    logDiagnostic(LogLevel::Warning, "usb", "one");
    logDiagnostic(LogLevel::Warning, "usb", "two");
  }
  const std::vector<std::string> lines = linesOf(standardErrorText());
  ASSERT_EQ(lines.size(), 3u) << standardErrorText();
  EXPECT_TRUE(lines[0].ends_with("warning usb: one"));
  EXPECT_NE(lines[1].find("warning log: the log file " + logFile.string() + " cannot be written (its folder cannot"),
            std::string::npos)
      << lines[1];
  EXPECT_TRUE(lines[2].ends_with("warning usb: two"));
}

// Lines written by an interrupt routine while the log closes are either
// written or wait for the next log: closing never hangs on them.
TEST_F(DiagnosticsLogTest, ClosingWhileThreadsWriteWritesWhatCameBefore) {
  std::atomic<bool> stop{false};
  std::thread writer([&stop] {
    while (!stop) logDiagnostic(LogLevel::Warning, "usb", "steady");
  });
  for (int round = 0; round < 20; ++round) {
    DiagnosticsLog log(settings(LogLevel::Warning, std::nullopt));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  stop = true;
  writer.join();
  // A thread that writes without pause outruns the file: lines are dropped
  // and counted.
  for (const std::string& line : linesOf(readBytes(logFile))) {
    EXPECT_TRUE(line.ends_with(" warning usb: steady") || line.find(" lines were dropped: ") != std::string::npos)
        << line;
  }
}

}  // namespace
}  // namespace qiru
