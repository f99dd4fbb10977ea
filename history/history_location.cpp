/*
 * Turns a --history value into the history file's path: no value gives the default location, the
 * none value gives an empty path (keep no history), and anything else is read as a UTF-8 path.
 */
#include "history/history_location.h"

#include <string>

#include "materials/data_folders.h"
#include "materials/utf8_path.h"

namespace qiru {

std::filesystem::path defaultHistoryFile(const std::filesystem::path& programDir) {
  const std::filesystem::path folder = isPortableLayout(programDir) ? programDir : userDataFolder();
  return folder / std::string(kHistoryFileName);
}

std::filesystem::path chooseHistoryFile(const std::optional<std::string_view>& option,
                                        const std::filesystem::path& programDir) {
  if (!option) return defaultHistoryFile(programDir);
  if (*option == kNoHistory) return {};
  return pathFromUtf8(*option);
}

}  // namespace qiru
