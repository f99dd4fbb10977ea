/*
 * Carries out rename and delete requests on the user materials of the question bank, and returns
 * either done or a refusal to show. Each request first checks that the item is a user material.
 * Rename checks the typed name, makes it a .txt file name, renames the file without replacing
 * another one, and then updates the bank's entry. Delete removes the file and then drops the
 * entry.
 */
#include "materials/bank_edits.h"

#include <algorithm>

#include "materials/material_line.h"
#include "materials/rename_without_replacing.h"
#include "materials/utf8_path.h"

namespace qiru {
namespace {

constexpr std::string_view kTextExtension = ".txt";
// Characters no Windows file name holds; a bank is often copied between
// computers, so they are refused everywhere.
constexpr std::string_view kForbiddenInNames = "\\/:*?\"<>|";

BankEdit refused(std::string text) { return {false, std::move(text)}; }

bool endsWithTextExtension(std::string_view name) {
  if (name.size() < kTextExtension.size()) return false;
  // Only the name's ASCII letters are lowered, so a name ending in ".TXT" already counts as having
  // the extension.
  return std::equal(kTextExtension.begin(), kTextExtension.end(), name.end() - kTextExtension.size(),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b); });
}

// The file name a typed name stands for, or why it cannot be one.
BankEdit fileNameFor(std::string_view typed, std::string& fileName) {
  const std::string_view name = trimSpaces(typed);
  if (name.empty()) return refused("名字不能是空的。");
  const bool badCharacter = std::any_of(name.begin(), name.end(), [](char c) {
    // Bytes below 0x20 are control characters; every byte of a multi-byte UTF-8 character is 0x80
    // or above, so those pass.
    return static_cast<unsigned char>(c) < 0x20 || kForbiddenInNames.find(c) != std::string_view::npos;
  });
  if (badCharacter) return refused("名字里不能有 \\ / : * ? \" < > | 这些字符。");
  if (name.starts_with('.') || name.ends_with('.')) return refused("名字不能以“.”开头或结尾。");
  fileName = std::string(name);
  if (!endsWithTextExtension(fileName)) fileName += kTextExtension;
  // The length is measured in bytes after the extension is added, so a Chinese name, at usually
  // three bytes a character, reaches the limit much sooner.
  if (fileName.size() > kMostFileNameBytes) return refused("名字太长了。");
  return {true, {}};
}

}  // namespace

std::string deleteQuestion(const QuestionBank& bank, std::int32_t itemValue) {
  if (!bank.isUserMaterial(itemValue)) return std::string(kOnlyUserMaterials);
  const std::filesystem::path path = bank.pathOf(itemValue);
  // Item values start at 1, so the material sits at itemValue - 1 in materials().
  return "删除比赛素材“" + bank.materials()[static_cast<std::size_t>(itemValue - 1)].displayName + "”？\r\n文件" +
         utf8Of(path.filename()) + "会从题库里删掉，不能恢复。";
}

BankEdit renameUserMaterial(QuestionBank& bank, std::int32_t itemValue, std::string_view newName) {
  if (!bank.isUserMaterial(itemValue)) return refused(std::string(kOnlyUserMaterials));
  std::string fileName;
  if (BankEdit named = fileNameFor(newName, fileName); !named.done) return named;
  const std::filesystem::path from = bank.pathOf(itemValue);
  const std::filesystem::path to = from.parent_path() / pathFromUtf8(fileName);
  // Renaming to the same path succeeds without touching the file.
  if (to == from) return {true, {}};
  std::error_code error;
  // The same file under another letter case, where names ignore it, is no other material.
  const bool taken = std::filesystem::exists(to, error) && !std::filesystem::equivalent(from, to, error);
  if (taken) return refused("已有名为“" + fileName + "”的比赛素材，请换一个名字。");
  if (!renameWithoutReplacing(from, to)) {
    // After a failed rename, a source file that is gone is reported as missing; otherwise the
    // folder is reported as not writable.
    return refused(std::filesystem::exists(from, error) ? "无法改名，请检查题库文件夹能否写入。"
                                                         : "这个比赛素材的文件已经不在了。");
  }
  bank.rename(itemValue, to, userMaterialDisplayName(to.filename()));
  return {true, {}};
}

BankEdit deleteUserMaterial(QuestionBank& bank, std::int32_t itemValue) {
  if (!bank.isUserMaterial(itemValue)) return refused(std::string(kOnlyUserMaterials));
  const std::filesystem::path path = bank.pathOf(itemValue);
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error) return refused("无法删除，请检查题库文件夹能否写入。");
  // The bank entry is dropped only after the file is gone, so a failed remove leaves both as they
  // were.
  bank.remove(itemValue);
  return {true, {}};
}

}  // namespace qiru
