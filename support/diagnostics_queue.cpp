#include "support/diagnostics_queue.h"

#include <algorithm>
#include <chrono>

#include "support/word_wait.h"

namespace qiru {
namespace {

constinit DiagnosticsQueue queue;

// How many bytes of `text` fit into `capacity` without splitting a UTF-8
// character.
std::size_t wholeCharactersWithin(std::string_view text, std::size_t capacity) {
  if (text.size() <= capacity) return text.size();
  std::size_t end = capacity;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace

DiagnosticsQueue& diagnosticsQueue() { return queue; }

std::int64_t diagnosticsWallMs() noexcept {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The steady clock, as the real clock stamps key reports (clock.h).
std::int64_t diagnosticsSteadyUs() noexcept {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void DiagnosticsQueue::push(LogLevel level, std::string_view area, std::string_view text) noexcept {
  std::uint64_t position = claimed_.load(std::memory_order_relaxed);
  Slot* slot = nullptr;
  for (;;) {
    slot = &slots_[position % kQueuedDiagnosticLines];
    const std::uint64_t free = 2 * (position / kQueuedDiagnosticLines);
    const std::uint64_t turn = slot->turn.load(std::memory_order_acquire);
    if (turn == free) {
      if (claimed_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) break;
    } else if (turn < free) {
      // The line of the ring's round before is still unread: full.
      dropped_.fetch_add(1, std::memory_order_relaxed);
      wake();
      return;
    } else {
      position = claimed_.load(std::memory_order_relaxed);  // another writer took it
    }
  }
  QueuedDiagnostic& line = slot->line;
  line.wallMs = diagnosticsWallMs();
  line.steadyUs = diagnosticsSteadyUs();
  line.level = level;
  line.areaBytes = static_cast<std::uint8_t>(wholeCharactersWithin(area, kDiagnosticAreaBytes));
  std::copy_n(area.data(), line.areaBytes, line.area.data());
  line.textBytes = static_cast<std::uint16_t>(wholeCharactersWithin(text, kDiagnosticTextBytes));
  std::copy_n(text.data(), line.textBytes, line.text.data());
  line.cut = line.textBytes < text.size();
  slot->turn.store(2 * (position / kQueuedDiagnosticLines) + 1, std::memory_order_release);
  wake();
}

bool DiagnosticsQueue::take(QueuedDiagnostic& out, std::uint64_t& position) noexcept {
  position = taken_.load(std::memory_order_relaxed);
  Slot& slot = slots_[position % kQueuedDiagnosticLines];
  const std::uint64_t filled = 2 * (position / kQueuedDiagnosticLines) + 1;
  if (slot.turn.load(std::memory_order_acquire) != filled) return false;
  out = slot.line;
  slot.turn.store(filled + 1, std::memory_order_release);
  taken_.store(position + 1, std::memory_order_release);
  return true;
}

// The writer says it sleeps before it looks at the count a last time, and a
// pusher counts before it looks whether the writer sleeps (both in one
// total order): either the writer sees the new count and does not sleep,
// or a pusher sees it asleep and wakes it.
void DiagnosticsQueue::sleepUntilPushedSince(std::uint32_t seen) {
  writerSleeps_.store(true, std::memory_order_seq_cst);
  if (pushed_.load(std::memory_order_seq_cst) == seen) sleepWhileWordIs(pushed_, seen);
  writerSleeps_.store(false, std::memory_order_seq_cst);
}

void DiagnosticsQueue::wake() noexcept {
  pushed_.fetch_add(1, std::memory_order_seq_cst);
  // The first pusher to find it asleep wakes it; the others need not.
  if (writerSleeps_.load(std::memory_order_seq_cst) && writerSleeps_.exchange(false, std::memory_order_seq_cst)) {
    wakeOneOnWord(pushed_);
  }
}

}  // namespace qiru
