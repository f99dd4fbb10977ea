/*
 * Keeps the ordered list of materials found under folder_, where an item value is a 1-based
 * position in materials_. scanQuestionBank walks every subfolder using an explicit stack, collects
 * regular files, sorts them and replaces the list. add appends, and rename and remove change one
 * slot in place. Every method shown that touches materials_ does so under mutex_.
 */
#include "materials/question_bank.h"

#include <algorithm>

#include "materials/utf8_path.h"
#include "support/text_encoding.h"

namespace qiru {
namespace {

constexpr std::string_view kTextExtension = ".txt";

// The entries of one folder: subfolders into `folders`, files into `files`.
// A folder that cannot be read contributes what was read before the error.
void collectFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& folders,
                   std::vector<std::filesystem::path>& files) {
  std::error_code error;
  // An error stops the walk of this folder, but entries already pushed are kept.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::directory_entry& entry = *it;
    std::error_code statusError;
    // Symlinked folders are not descended into; a symlink that resolves to a regular file is still
    // collected.
    if (entry.is_symlink(statusError) && entry.is_directory(statusError)) continue;
    if (entry.is_directory(statusError)) {
      folders.push_back(entry.path());
    } else if (entry.is_regular_file(statusError)) {
      files.push_back(entry.path());
    }
  }
}

}  // namespace

std::string displayNameOf(const std::filesystem::path& relativePath) {
  const std::u8string generic = relativePath.generic_u8string();
  std::string name(generic.begin(), generic.end());
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  // Runs after lower-casing, so ".TXT" is removed too, and it removes every occurrence, not just
  // the suffix: "Unit1/Words.TXT" becomes "unit1-words".
  for (std::size_t at = 0; (at = name.find(kTextExtension, at)) != std::string::npos;) {
    name.erase(at, kTextExtension.size());
  }
  std::replace(name.begin(), name.end(), '/', '-');
  return name;
}

std::string userMaterialDisplayName(const std::filesystem::path& fileName) {
  return std::string(kUserFolderName) + "-" + utf8Of(fileName.stem());
}

std::filesystem::path QuestionBank::userFolder() const { return folder_ / pathFromUtf8(kUserFolderName); }

void QuestionBank::scanQuestionBank(const std::function<void()>& serveMessages) {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> folders{folder_};
  while (!folders.empty()) {
    // Folders are taken from the back, depth first; the visit order does not matter because the
    // files are sorted afterwards.
    const std::filesystem::path folder = std::move(folders.back());
    folders.pop_back();
    collectFolder(folder, folders, files);
    // Called once after each folder is read.
    if (serveMessages) serveMessages();
  }
  // The order is that of the paths' GBK bytes, compared unsigned: every
  // ASCII name before a Chinese one, and Chinese names in GBK's order of
  // common characters, which is pinyin order. A name GBK cannot hold keeps
  // its place by its UTF-8 bytes among names that convert alike.
  struct SortKey {
    std::string gbk;
    std::string utf8;
    auto operator<=>(const SortKey&) const = default;
  };
  std::vector<std::pair<SortKey, std::filesystem::path>> sorted;
  sorted.reserve(files.size());
  for (auto& file : files) {
    std::string utf8 = utf8Of(file);
    std::string gbk = utf8ToGbk(utf8);
    sorted.emplace_back(SortKey{std::move(gbk), std::move(utf8)}, std::move(file));
  }
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The lock covers only the replacement of materials_; the walk and the sort run without it.
  std::lock_guard hold(mutex_);
  materials_.clear();
  materials_.reserve(sorted.size());
  for (auto& [key, path] : sorted) {
    // The display name is taken from the path relative to folder_, so subfolders become "-"-joined
    // prefixes.
    materials_.push_back({path, displayNameOf(path.lexically_relative(folder_))});
  }
}

std::filesystem::path QuestionBank::pathOf(std::int32_t itemValue) const {
  std::lock_guard hold(mutex_);
  if (itemValue < 1 || itemValue > count()) return {};
  return materials_[static_cast<std::size_t>(itemValue - 1)].path;
}

std::int32_t QuestionBank::itemValueOf(const std::filesystem::path& path) const {
  std::lock_guard hold(mutex_);
  const auto found = std::find_if(materials_.begin(), materials_.end(),
                                  [&](const BankMaterial& material) { return material.path == path; });
  // Returns 0 when the path is not listed; the first match wins.
  return found == materials_.end() ? 0 : static_cast<std::int32_t>(found - materials_.begin()) + 1;
}

std::int32_t QuestionBank::add(std::filesystem::path path, std::string displayName) {
  std::lock_guard hold(mutex_);
  materials_.push_back({std::move(path), std::move(displayName)});
  // The new entry is last, so its item value equals the count after the push.
  return count();
}

bool QuestionBank::isUserMaterial(std::int32_t itemValue) const {
  const std::filesystem::path path = pathOf(itemValue);
  // Only files directly inside the user folder count, not files in its subfolders.
  return !path.empty() && path.parent_path() == userFolder();
}

void QuestionBank::rename(std::int32_t itemValue, std::filesystem::path path, std::string displayName) {
  std::lock_guard hold(mutex_);
  if (itemValue < 1 || itemValue > count()) return;
  // The entry is replaced in place without re-sorting, so every item value stays the same.
  materials_[static_cast<std::size_t>(itemValue - 1)] = {std::move(path), std::move(displayName)};
}

void QuestionBank::remove(std::int32_t itemValue) {
  // The slot is blanked rather than erased, so later item values do not shift; pathOf then returns
  // an empty path and isUserMaterial returns false.
  rename(itemValue, {}, {});
}

}  // namespace qiru
