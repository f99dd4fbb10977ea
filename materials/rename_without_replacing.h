#pragma once
// Giving a file another name, never over a file that has that name already:
// a plain rename replaces it silently, and a material renamed onto another
// one would lose it.

#include <filesystem>

namespace qiru {

// False (with nothing changed) when `to` exists or the rename failed.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace qiru
