#pragma once
// Importing a material file the user chose into the bank's user folder:
// what the window's import button does, without the window. The caller
// shows the file dialog (filter kImportDialogFilter) and afterwards adds or
// selects the combo box item that the outcome names.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "materials/material_check.h"
#include "materials/question_bank.h"
#include "support/messages.h"

namespace qiru {

inline constexpr std::string_view kImportDialogFilter = "比赛素材(*.txt)|*.txt";
inline constexpr std::string_view kImportErrorCaption = "错误：";
inline constexpr std::string_view kImportNoteCaption = "提示";
inline constexpr std::string_view kSameNameDifferentContent = "已存在同名但内容不同的比赛素材！";
inline constexpr std::string_view kImportFailed = "导入文件失败！";
inline constexpr std::string_view kNotATextFileName = "只能导入扩展名为.txt的文本文件。";
// How many of the lines the checker skipped a box lists; the rest it counts.
inline constexpr std::size_t kSkippedLinesShown = 10;

// Writes `bytes` into a new file `to`; false when that failed part way or
// at all (a full disk, say). Tests stand in a writer that fails.
using MaterialWriter = std::function<bool(std::string_view bytes, const std::filesystem::path& to)>;
bool writeWithTheSystem(std::string_view bytes, const std::filesystem::path& to);

struct ImportOutcome {
  enum class Kind {
    NothingChosen,  // the dialog was cancelled: nothing happens
    Refused,        // a box told the user why; the bank is unchanged
    Selected,       // the same material is listed already: select it
    Added,          // a new last material: add its item and select it
  };
  Kind kind = Kind::NothingChosen;
  std::int32_t itemValue = 0;    // the item to select (Selected, Added)
  std::string refusal;           // what the user was told, in one line (Refused)
  std::filesystem::path target;  // the material's file in the bank (Selected, Added)
  MaterialCheck check;           // what the checker found, without the bytes
};

// Checks `chosen` (a .txt name, then its content by the material checker)
// and puts the checked material into the user folder (created when
// missing) under its own name, as GBK with CR LF line ends, and lists it.
// A file of that name already there is never overwritten: with the same
// content (by MD5) the import selects it, with other content the user is
// told. An empty `chosen` does nothing. The copy is written under a passing
// name beside the target and renamed only once it is whole: a copy that
// fails leaves nothing in the bank. A refusal, and a material that was
// converted or has lines the checker skips, is told in a box.
ImportOutcome importMaterial(QuestionBank& bank, const std::filesystem::path& chosen, MessageService* messages,
                             const MaterialWriter& writeCopy = writeWithTheSystem);

}  // namespace qiru
