#pragma once
// The diagnostics log of a program: one writer thread that takes the lines
// written with logDiagnostic (diagnostics_log.h) off their queue and writes
// each to the places that want its level: a file kept small by rotation
// (rotating_log_file.h), standard error, and the watches registered now.
// Whoever writes a line never waits for any of them.
//
// A program opens one DiagnosticsLog at start and keeps it to the end: its
// destruction writes every line queued before, flushes and joins the
// thread. One log is open at a time.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "support/diagnostics_log.h"
#include "support/rotating_log_file.h"

namespace qiru {

// The file's size limit, and how many old files are kept beside it: the log
// never takes more than 2 MB of the user's disk, and the last megabyte of
// lines before a fault is always there.
inline constexpr std::uint64_t kDiagnosticsFileLimitBytes = 1024 * 1024;
inline constexpr int kDiagnosticsOldFilesKept = 1;
// Watches receive the lines from this level up.
inline constexpr LogLevel kWatchedLevel = LogLevel::Warning;

struct DiagnosticsSettings {
  // Where the lines from each level up go; none: not there.
  std::optional<LogLevel> fileLevel;
  std::optional<LogLevel> standardErrorLevel;
  std::filesystem::path file;  // empty: no file
  std::uint64_t fileLimitBytes = kDiagnosticsFileLimitBytes;
  int oldFilesKept = kDiagnosticsOldFilesKept;
  // Standard error, or a stream a test reads.
  std::FILE* standardError = stderr;
};

// A line as the writer thread hands it on. The texts live as long as the
// call that receives them.
struct DiagnosticLine {
  std::int64_t wallMs = 0;    // when, on the wall clock: only a label
  std::int64_t steadyUs = 0;  // when, on the clock the key reports are stamped on
  LogLevel level = LogLevel::Debug;
  std::string_view area;
  std::string_view text;
  bool cut = false;  // the text was cut to the queue's slot
};

// The line as the file and standard error show it, without its line end:
// "2025-03-01 14:05:09.042 warning usb: ...", the local time first; line
// breaks and tabs in the text become spaces, and a cut text ends in "…".
std::string formatDiagnosticLine(const DiagnosticLine& line);

class DiagnosticsLog {
 public:
  explicit DiagnosticsLog(DiagnosticsSettings settings);
  // Writes every line queued before, then ends the writer thread.
  ~DiagnosticsLog();
  DiagnosticsLog(const DiagnosticsLog&) = delete;
  DiagnosticsLog& operator=(const DiagnosticsLog&) = delete;

  // Returns once every line written before the call has been written out
  // and handed to the watches. Waits for the writer thread: never call it
  // where nothing may wait.
  void flush();

 private:
  void run();
  // Takes every line filled by now and hands each on.
  void handOnQueued();
  // To the places that want the line's level; `position` is its place in
  // the queue, for the watches (kNotQueued: a line of the log's own).
  void handOn(const DiagnosticLine& line, std::uint64_t position, bool toFile = true);
  void writeToFile(const std::string& formatted);
  // The log's own line about lines lost to a full queue.
  void noteDropped();

  static constexpr std::uint64_t kNotQueued = UINT64_MAX;

  DiagnosticsSettings settings_;
  // The writer thread's own.
  std::optional<RotatingLogFile> file_;
  bool fileFailing_ = false;

  std::mutex handedMutex_;
  std::condition_variable handedOn_;
  std::uint64_t handedCount_ = 0;  // guarded by handedMutex_: queue positions handed on
  std::atomic<bool> stopping_{false};
  std::uint64_t stopAt_ = 0;  // the queue position to reach before stopping; set before stopping_
  std::thread thread_;
};

// Receives every line from kWatchedLevel up that is written while it is
// registered, on the log's writer thread, while a log is open. receive must
// not wait long (the next lines wait for it) and must not register or
// remove a watch; it may write lines of its own. Once the destructor has
// returned, receive is not running and is not called again.
class DiagnosticsWatch {
 public:
  using Receive = std::function<void(const DiagnosticLine& line)>;
  explicit DiagnosticsWatch(Receive receive);
  ~DiagnosticsWatch();
  DiagnosticsWatch(const DiagnosticsWatch&) = delete;
  DiagnosticsWatch& operator=(const DiagnosticsWatch&) = delete;

 private:
  friend class DiagnosticsLog;
  Receive receive_;
  std::uint64_t from_ = 0;  // the first queue position written while registered
};

}  // namespace qiru
