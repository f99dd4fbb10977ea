#pragma once
// The diagnostics log's lines on their way from whoever writes one (the
// match, the readers, the device library's threads, an interrupt routine)
// to the log's one writer thread (diagnostics_writer.h).
//
// A ring of slots that lives for the whole process, in static storage: a
// line is copied into a free slot (texts cut to the slot's size), and
// writing one never allocates, never takes a lock and never waits. Several
// writers claim slots with a compare-and-swap on the count of claimed
// slots; each slot carries its turn, which says whether it is free, being
// filled, filled or taken in the current round of the ring. When every
// slot is still unread the line is dropped and counted, and the writer
// thread says how many it lost.

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

#include "support/diagnostics_log.h"

namespace qiru {

inline constexpr std::size_t kQueuedDiagnosticLines = 256;
// A line's area and text are cut to these many bytes (at a character's
// start, so that UTF-8 stays whole).
inline constexpr std::size_t kDiagnosticAreaBytes = 16;
inline constexpr std::size_t kDiagnosticTextBytes = 456;

// A line as it was written.
struct QueuedDiagnostic {
  std::int64_t wallMs = 0;    // the wall clock, ms since 1970 UTC: only a label
  std::int64_t steadyUs = 0;  // the monotonic clock the key reports are stamped on
  LogLevel level = LogLevel::Debug;
  bool cut = false;  // the text was longer than the slot
  std::uint8_t areaBytes = 0;
  std::uint16_t textBytes = 0;
  std::array<char, kDiagnosticAreaBytes> area{};
  std::array<char, kDiagnosticTextBytes> text{};

  std::string_view areaText() const { return {area.data(), areaBytes}; }
  std::string_view textText() const { return {text.data(), textBytes}; }
};

class DiagnosticsQueue {
 public:
  // Nothing is wanted: every line is dropped at once without being counted.
  static constexpr int kNothingWanted = static_cast<int>(LogLevel::Error) + 1;

  constexpr DiagnosticsQueue() = default;
  DiagnosticsQueue(const DiagnosticsQueue&) = delete;
  DiagnosticsQueue& operator=(const DiagnosticsQueue&) = delete;

  // Any thread: whether a line of this level is taken at all.
  bool wants(LogLevel level) const {
    return static_cast<int>(level) >= lowestWanted_.load(std::memory_order_relaxed);
  }
  // The writer's side: the lowest level anybody reads, or kNothingWanted.
  void setLowestWanted(int level) { lowestWanted_.store(level, std::memory_order_relaxed); }

  // Any thread, also an interrupt routine. Copies the line into a slot and
  // wakes the writer thread; drops and counts it when the ring is full.
  void push(LogLevel level, std::string_view area, std::string_view text) noexcept;

  // The writer thread: takes the oldest line into `out`, with its place in
  // the order of all lines ever claimed. False when it has not been filled
  // yet (or nothing is queued).
  bool take(QueuedDiagnostic& out, std::uint64_t& position) noexcept;
  // Lines claimed (being written or written) and lines taken, since the
  // program started.
  std::uint64_t claimedCount() const { return claimed_.load(std::memory_order_acquire); }
  std::uint64_t takenCount() const { return taken_.load(std::memory_order_acquire); }
  // Lines dropped since the last call.
  std::uint64_t takeDroppedCount() { return dropped_.exchange(0, std::memory_order_relaxed); }

  // The writer thread sleeps until a line is pushed (or wake() is called)
  // after it read pushSignal(). May return early.
  std::uint32_t pushSignal() const { return pushed_.load(std::memory_order_seq_cst); }
  void sleepUntilPushedSince(std::uint32_t seen);
  // Counts a push and wakes the writer thread if it sleeps: a line costs
  // the system call only when the writer has gone to sleep.
  void wake() noexcept;

 private:
  // turn: 2 x round when free for that round of the ring, one more once
  // filled; taking it frees it for the next round.
  struct Slot {
    std::atomic<std::uint64_t> turn{0};
    QueuedDiagnostic line;
  };

  // Each on a cache line of its own: the writer thread's count of taken
  // lines, the pushers' counts, and the level every call reads first.
  std::array<Slot, kQueuedDiagnosticLines> slots_{};
  alignas(64) std::atomic<std::uint64_t> claimed_{0};
  alignas(64) std::atomic<std::uint64_t> taken_{0};
  alignas(64) std::atomic<std::uint32_t> pushed_{0};
  std::atomic<bool> writerSleeps_{false};
  std::atomic<std::uint64_t> dropped_{0};
  alignas(64) std::atomic<int> lowestWanted_{kNothingWanted};
};

// The process's one queue, which logDiagnostic writes into.
DiagnosticsQueue& diagnosticsQueue();

// The two times a line carries, read now.
std::int64_t diagnosticsWallMs() noexcept;
std::int64_t diagnosticsSteadyUs() noexcept;

}  // namespace qiru
