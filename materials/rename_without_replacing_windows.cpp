// Windows refuses to move onto an existing file unless told to replace it.
#include <windows.h>

#include "materials/rename_without_replacing.h"

namespace qiru {

bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
}

}  // namespace qiru
