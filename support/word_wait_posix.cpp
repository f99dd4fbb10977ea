// The wait on a word on Linux: the kernel's futex, without the spinning and
// yielding that the library's atomic wait adds before it. Other POSIX
// systems use the library's atomic wait.
#include "support/word_wait.h"

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace qiru {

#if defined(__linux__)
void sleepWhileWordIs(std::atomic<std::uint32_t>& word, std::uint32_t value) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}
void wakeOneOnWord(std::atomic<std::uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
#else
void sleepWhileWordIs(std::atomic<std::uint32_t>& word, std::uint32_t value) {
  word.wait(value, std::memory_order_acquire);
}
void wakeOneOnWord(std::atomic<std::uint32_t>& word) { word.notify_one(); }
#endif

}  // namespace qiru
