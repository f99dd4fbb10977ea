// The wait on a word on Windows: the system's own, because mingw's library
// atomic wait loses wake-ups (which left a clock thread asleep with the
// turn).
#include <windows.h>

#include "support/word_wait.h"

namespace qiru {

void sleepWhileWordIs(std::atomic<std::uint32_t>& word, std::uint32_t value) {
  WaitOnAddress(reinterpret_cast<volatile void*>(&word), &value, sizeof value, INFINITE);
}
void wakeOneOnWord(std::atomic<std::uint32_t>& word) { WakeByAddressSingle(reinterpret_cast<void*>(&word)); }

}  // namespace qiru
