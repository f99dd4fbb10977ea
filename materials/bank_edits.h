#pragma once
// Renaming and deleting materials of the question bank, as the window's
// material box offers it: only the materials in the user folder, where
// imports go; the materials that came with the program stay as they are.

#include <cstdint>
#include <string>
#include <string_view>

#include "materials/question_bank.h"

namespace qiru {

inline constexpr std::string_view kBankEditCaption = "错误：";
inline constexpr std::string_view kOnlyUserMaterials = "只能改名或删除“6.用户赛题”里的比赛素材。";
inline constexpr std::string_view kDeleteCaption = "删除比赛素材";
// The longest file name (in UTF-8 bytes) that every file system takes.
inline constexpr std::size_t kMostFileNameBytes = 255;

struct BankEdit {
  bool done = false;
  std::string refusal;  // why not, and what to do (when not done)
};

// The question before a delete: "删除比赛素材“6.用户赛题-lesson1”？……"
std::string deleteQuestion(const QuestionBank& bank, std::int32_t itemValue);

// Gives the user material of `itemValue` the file name `newName` (".txt"
// added when it has none), in the same folder, never over another file.
// The bank lists it under its new name with the same item value.
BankEdit renameUserMaterial(QuestionBank& bank, std::int32_t itemValue, std::string_view newName);

// Deletes the user material's file; its item value stands for nothing after.
BankEdit deleteUserMaterial(QuestionBank& bank, std::int32_t itemValue);

}  // namespace qiru
