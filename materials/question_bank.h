#pragma once
// The question bank: the folder of match materials beside the program, and
// the list of every file in it that the material combo box offers. Item k
// of the combo box stands for material k of the list (its item value).
// The list changes on the window's thread only (scan, import, rename,
// delete); a match start reads a path from another thread, through pathOf.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qiru {

// The bank folder's name beside the program, and the subfolder that
// imported materials go to.
inline constexpr std::string_view kBankFolderName = "比赛题库";
inline constexpr std::string_view kUserFolderName = "6.用户赛题";

struct BankMaterial {
  std::filesystem::path path;
  std::string displayName;  // the text of its combo box item (UTF-8)
};

// A material's name in the combo box, from its path relative to the bank:
// ASCII letters in lower case, every ".txt" removed, folders joined by "-"
// ("6.用户赛题/Lesson1.txt" shows as "6.用户赛题-lesson1").
std::string displayNameOf(const std::filesystem::path& relativePath);

// The name of a material put into the user folder this session: it keeps
// the letter case of its file name until the next scan lists it as the bank
// shows every file ("Lesson1.txt" shows as "6.用户赛题-Lesson1").
std::string userMaterialDisplayName(const std::filesystem::path& fileName);

class QuestionBank {
 public:
  explicit QuestionBank(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path userFolder() const;

  // Lists every file of the bank, in folders of any depth and whatever its
  // extension, sorted by the GBK bytes of the full paths. `serveMessages` runs
  // after each folder, so that a large bank does not freeze the window.
  // Links to folders are not followed (a link back up would never end) and
  // only regular files are listed (reading a pipe would hang a match start).
  void scanQuestionBank(const std::function<void()>& serveMessages = {});

  // Every material, item value k at index k - 1.
  const std::vector<BankMaterial>& materials() const { return materials_; }
  std::int32_t count() const { return static_cast<std::int32_t>(materials_.size()); }
  // The file behind an item value; empty outside 1..count() and for a
  // material that was deleted.
  std::filesystem::path pathOf(std::int32_t itemValue) const;
  // The item value of the material at exactly this path; 0 when unlisted.
  std::int32_t itemValueOf(const std::filesystem::path& path) const;

  // Lists one more material at the end; returns its item value.
  std::int32_t add(std::filesystem::path path, std::string displayName);

  // Whether the material lies directly in the user folder: those are the
  // ones the window may rename and delete, never the others.
  bool isUserMaterial(std::int32_t itemValue) const;
  // The material's file has a new name; its item value stays.
  void rename(std::int32_t itemValue, std::filesystem::path path, std::string displayName);
  // The material's file is gone: its item value stands for no file any
  // more, and the values of the others stay as they are.
  void remove(std::int32_t itemValue);

 private:
  std::filesystem::path folder_;
  // Guards the list against a match start reading a path while the
  // window's thread changes it.
  mutable std::mutex mutex_;
  std::vector<BankMaterial> materials_;
};

}  // namespace qiru
