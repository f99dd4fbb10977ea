#include "support/turn_signal.h"

#include "support/word_wait.h"

namespace qiru {

bool TurnSignal::takeIfGiven() {
  if (state_.load(std::memory_order_acquire) != kGiven) return false;
  // Only this thread waits on the signal, and nobody gives it again before
  // it has waited again: a plain store resets it.
  state_.store(kIdle, std::memory_order_relaxed);
  return true;
}

void TurnSignal::give() {
  if (state_.exchange(kGiven, std::memory_order_acq_rel) == kSleeping) wakeOneOnWord(state_);
}

void TurnSignal::take() {
  if (takeIfGiven()) return;
  std::uint32_t expected = kIdle;
  if (!state_.compare_exchange_strong(expected, kSleeping, std::memory_order_acquire)) {
    // Given while this thread was about to sleep.
    state_.store(kIdle, std::memory_order_relaxed);
    return;
  }
  for (;;) {
    sleepWhileWordIs(state_, kSleeping);
    if (takeIfGiven()) return;
  }
}

}  // namespace qiru
