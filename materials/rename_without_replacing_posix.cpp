// Linux asks the kernel to refuse an existing target; a file system that
// cannot do that gets a hard link, which cannot replace a file either, and
// one without hard links (a FAT stick) one more look before a plain rename.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "materials/rename_without_replacing.h"

namespace qiru {

bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  std::error_code error;
  if (std::filesystem::exists(to, error) || error) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace qiru
