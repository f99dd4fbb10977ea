/*
 * Keeps the match history on one worker thread. Rounds from the collector and machine names are
 * queued as tasks; the thread first opens the database for writing, then runs the tasks one at a
 * time, in order. The mutex guards the queue, the writing and stopping flags and the recorded
 * problem. After the first problem, later tasks are dropped. flush waits until the queue is empty
 * and no task is running. The destructor lets every queued task run before it joins.
 */
#include "history/history_writer.h"

#include "materials/md5.h"
#include "materials/utf8_path.h"
#include "support/diagnostics_log.h"

namespace qiru {

namespace {

constexpr std::string_view kHistoryArea = "history";

}  // namespace

HistoryWriter::HistoryWriter(std::filesystem::path path, MessageService* messages)
    : path_(std::move(path)),
      messages_(messages),
      collector_([this](PlayedRound&& round) { submit(std::move(round)); }),
      thread_([this] { run(); }) {}

HistoryWriter::~HistoryWriter() {
  {
    std::lock_guard hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void HistoryWriter::submit(PlayedRound&& round) {
  // The round is moved into the task, and it is written later on the worker thread.
  queue([this, round = std::move(round)] { write(round); });
}

void HistoryWriter::nameMachine(std::int32_t machine, std::string name) {
  queue([this, machine, name = std::move(name)] {
    // After an earlier problem, a machine name is dropped just as a round is.
    if (problem() != HistoryProblem::None) return;
    if (const HistoryProblem naming = database_.setMachineName(machine, name); naming != HistoryProblem::None) {
      report(naming, database_.lastError());
    }
  });
}

void HistoryWriter::queue(std::function<void()> task) {
  {
    std::lock_guard hold(mutex_);
    waiting_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void HistoryWriter::flush() {
  std::unique_lock hold(mutex_);
  done_.wait(hold, [this] { return waiting_.empty() && !writing_; });
}

HistoryProblem HistoryWriter::problem() const {
  std::lock_guard hold(mutex_);
  return problem_;
}

void HistoryWriter::run() {
  // Opened at once, so that a file that cannot be kept is told before the first match.
  if (const HistoryProblem opening = database_.open(path_, HistoryDatabase::Access::Write);
      opening != HistoryProblem::None) {
    report(opening, database_.lastError());
  }
  std::unique_lock hold(mutex_);
  writing_ = false;
  done_.notify_all();
  while (true) {
    wake_.wait(hold, [this] { return stopping_ || !waiting_.empty(); });
    // The thread wakes to an empty queue only when it is stopping, so every queued task has run
    // before the thread ends.
    if (waiting_.empty()) return;  // stopping, and everything is written
    const std::function<void()> task = std::move(waiting_.front());
    waiting_.pop_front();
    writing_ = true;
    // The lock is released while the task runs, so submit and queue can add work without waiting
    // on SQLite.
    hold.unlock();
    task();
    hold.lock();
    writing_ = false;
    if (waiting_.empty()) done_.notify_all();
  }
}

void HistoryWriter::write(const PlayedRound& round) {
  if (const HistoryProblem earlier = problem(); earlier != HistoryProblem::None) {
    // Told once; the match goes on without history.
    logDiagnostic(LogLevel::Info, kHistoryArea,
                  "a round was not kept, for the earlier problem with " + utf8Of(path_) + ": " +
                      std::string(historyProblemName(earlier)));
    return;
  }
  // The MD5 comes from the material file as it is when the task runs, not when the round ended.
  const std::string md5 = fileMd5(pathFromUtf8(round.start.materialPath));
  if (const HistoryProblem writing = database_.writeRound(round, md5); writing != HistoryProblem::None) {
    report(writing, database_.lastError());
  }
}

void HistoryWriter::report(HistoryProblem problem, const std::string& detail) {
  logDiagnostic(LogLevel::Error, kHistoryArea,
                utf8Of(path_) + ": " + std::string(historyProblemName(problem)) + " (SQLite: " + detail +
                    "); no more rounds are kept");
  {
    std::lock_guard hold(mutex_);
    // Once this is set, every later write or naming task skips the database.
    problem_ = problem;
  }
  if (!messages_) return;
  MessageRequest request;
  request.caption = kHistoryMessageCaption;
  request.text = historyProblemText(problem, path_, detail);
  request.icon = MessageIcon::Warning;
  request.timeoutMs = kHistoryMessageMs;
  messages_->show(request);
}

}  // namespace qiru
