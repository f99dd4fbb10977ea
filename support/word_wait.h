#pragma once
// Sleeping on a 32-bit word until another thread changes it, with the
// system's own wait on an address, behind one function per platform. The
// waker never takes a lock and never waits, so that it may run where
// nothing may block: an interrupt routine, a thread of the device library.

#include <atomic>
#include <cstdint>

namespace qiru {

// Sleeps while the word holds `value`; may also return early (a spurious
// wake-up): callers look at the word again.
void sleepWhileWordIs(std::atomic<std::uint32_t>& word, std::uint32_t value);
// Wakes one thread sleeping on the word.
void wakeOneOnWord(std::atomic<std::uint32_t>& word);

}  // namespace qiru
