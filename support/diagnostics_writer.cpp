#include "support/diagnostics_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "support/date_time_format.h"
#include "support/diagnostics_queue.h"

namespace qiru {
namespace {

constexpr std::string_view kLogArea = "log";
constexpr std::string_view kCutMark = "…";

// Who reads the lines now: the open log's own places and the watches. The
// writer thread hands lines to the watches under its lock, so that a watch
// going away waits for a call in progress.
struct Readers {
  std::mutex mutex;
  std::vector<DiagnosticsWatch*> watches;
  bool logOpen = false;
  int placesLowest = DiagnosticsQueue::kNothingWanted;  // the open log's file and standard error
};

Readers& readers() {
  static Readers shared;
  return shared;
}

int levelNumber(LogLevel level) { return static_cast<int>(level); }

int lowestOf(const DiagnosticsSettings& settings) {
  int lowest = DiagnosticsQueue::kNothingWanted;
  if (settings.fileLevel && !settings.file.empty()) lowest = levelNumber(*settings.fileLevel);
  if (settings.standardErrorLevel && settings.standardError) {
    lowest = std::min(lowest, levelNumber(*settings.standardErrorLevel));
  }
  return lowest;
}

// Readers' lock held: lines below every reader's level are not even queued.
void settleLowestWanted(const Readers& shared) {
  int lowest = DiagnosticsQueue::kNothingWanted;
  if (shared.logOpen) {
    lowest = shared.placesLowest;
    if (!shared.watches.empty()) lowest = std::min(lowest, levelNumber(kWatchedLevel));
  }
  diagnosticsQueue().setLowestWanted(lowest);
}

bool wantedAt(const std::optional<LogLevel>& placeLevel, LogLevel level) {
  return placeLevel && level >= *placeLevel;
}

std::string twoDigits(int value) { return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)}; }

}  // namespace

std::string formatDiagnosticLine(const DiagnosticLine& line) {
  const std::int64_t milliseconds = ((line.wallMs % 1000) + 1000) % 1000;
  std::string out = formatDateTime(localTimeAt(line.wallMs));
  out += '.';
  out += static_cast<char>('0' + milliseconds / 100);
  out += twoDigits(static_cast<int>(milliseconds % 100));
  out += ' ';
  out += logLevelName(line.level);
  out += ' ';
  out += line.area;
  out += ": ";
  // One line in the file: a message box's line breaks become spaces.
  for (const char c : line.text) out += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
  if (line.cut) out += kCutMark;
  return out;
}

DiagnosticsLog::DiagnosticsLog(DiagnosticsSettings settings) : settings_(std::move(settings)) {
  if (!settings_.file.empty() && settings_.fileLevel) {
    file_.emplace(settings_.file, settings_.fileLimitBytes, settings_.oldFilesKept);
  }
  {
    Readers& shared = readers();
    std::lock_guard lock(shared.mutex);
    shared.logOpen = true;
    shared.placesLowest = lowestOf(settings_);
    settleLowestWanted(shared);
  }
  thread_ = std::thread([this] { run(); });
}

DiagnosticsLog::~DiagnosticsLog() {
  {
    Readers& shared = readers();
    std::lock_guard lock(shared.mutex);
    shared.logOpen = false;
    settleLowestWanted(shared);
  }
  // A line claimed from now on was begun after the log closed: it waits in
  // the queue for the next log of the process, if there is one.
  stopAt_ = diagnosticsQueue().claimedCount();
  stopping_.store(true, std::memory_order_release);
  diagnosticsQueue().wake();
  thread_.join();
}

void DiagnosticsLog::flush() {
  const std::uint64_t written = diagnosticsQueue().claimedCount();
  std::unique_lock lock(handedMutex_);
  handedOn_.wait(lock, [&] { return handedCount_ >= written; });
}

void DiagnosticsLog::run() {
  DiagnosticsQueue& queue = diagnosticsQueue();
  for (;;) {
    const std::uint32_t seen = queue.pushSignal();
    handOnQueued();
    noteDropped();
    {
      std::lock_guard lock(handedMutex_);
      handedCount_ = queue.takenCount();
    }
    handedOn_.notify_all();
    if (stopping_.load(std::memory_order_acquire) && queue.takenCount() >= stopAt_) return;
    // A line still being filled wakes the thread when it is done.
    queue.sleepUntilPushedSince(seen);
  }
}

void DiagnosticsLog::handOnQueued() {
  DiagnosticsQueue& queue = diagnosticsQueue();
  QueuedDiagnostic taken;
  std::uint64_t position = 0;
  while (queue.take(taken, position)) {
    handOn({taken.wallMs, taken.steadyUs, taken.level, taken.areaText(), taken.textText(), taken.cut}, position);
  }
}

void DiagnosticsLog::handOn(const DiagnosticLine& line, std::uint64_t position, bool toFile) {
  const bool inFile = toFile && file_ && wantedAt(settings_.fileLevel, line.level);
  const bool onStandardError = settings_.standardError && wantedAt(settings_.standardErrorLevel, line.level);
  if (inFile || onStandardError) {
    std::string formatted = formatDiagnosticLine(line);
    formatted += '\n';
    if (onStandardError) {
      std::fwrite(formatted.data(), 1, formatted.size(), settings_.standardError);
      std::fflush(settings_.standardError);
    }
    if (inFile) writeToFile(formatted);
  }
  if (line.level < kWatchedLevel) return;
  Readers& shared = readers();
  std::lock_guard lock(shared.mutex);
  for (DiagnosticsWatch* watch : shared.watches) {
    if (position == kNotQueued || position >= watch->from_) watch->receive_(line);
  }
}

void DiagnosticsLog::writeToFile(const std::string& formatted) {
  if (file_->write(formatted)) {
    fileFailing_ = false;
    return;
  }
  if (fileFailing_) return;  // said once for each time it starts failing
  fileFailing_ = true;
  const std::u8string file = file_->path().u8string();
  const std::string text = "the log file " + std::string(file.begin(), file.end()) + " cannot be written (" + file_->failure() +
                           "); its lines go on to the other places";
  handOn({diagnosticsWallMs(), diagnosticsSteadyUs(), LogLevel::Warning, kLogArea, text, false}, kNotQueued, false);
}

void DiagnosticsLog::noteDropped() {
  const std::uint64_t dropped = diagnosticsQueue().takeDroppedCount();
  if (dropped == 0) return;
  const std::string text = std::to_string(dropped) + " lines were dropped: they came faster than they could be written";
  handOn({diagnosticsWallMs(), diagnosticsSteadyUs(), LogLevel::Warning, kLogArea, text, false}, kNotQueued);
}

DiagnosticsWatch::DiagnosticsWatch(Receive receive) : receive_(std::move(receive)) {
  Readers& shared = readers();
  std::lock_guard lock(shared.mutex);
  from_ = diagnosticsQueue().claimedCount();
  shared.watches.push_back(this);
  settleLowestWanted(shared);
}

DiagnosticsWatch::~DiagnosticsWatch() {
  Readers& shared = readers();
  std::lock_guard lock(shared.mutex);
  std::erase(shared.watches, this);
  settleLowestWanted(shared);
}

}  // namespace qiru
