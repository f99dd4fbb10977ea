#include "materials/material_import.h"

#include <fstream>
#include <random>
#include <string>
#include <utility>

#include "materials/material_check_text.h"
#include "materials/md5.h"
#include "materials/utf8_path.h"

namespace qiru {
namespace {

void tell(MessageService* messages, std::string_view caption, std::string text) {
  if (!messages) return;
  MessageRequest request;
  request.caption = std::string(caption);
  request.text = std::move(text);
  messages->show(request);
}

ImportOutcome refuse(MessageService* messages, std::string_view text) {
  tell(messages, kImportErrorCaption, std::string(text));
  return {ImportOutcome::Kind::Refused, 0, std::string(text), {}, {}};
}

std::string quotedName(const std::filesystem::path& file) { return "“" + utf8Of(file.filename()) + "”"; }

// Only text files named as materials are: a program or a picture chosen by
// mistake is refused by its name before its bytes are read.
bool hasMaterialName(const std::filesystem::path& file) {
  std::string extension = utf8Of(file.extension());
  for (char& c : extension) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return extension == ".txt";
}

// A file the checker refuses: the box says why, and lists the faulty lines
// when they are the reason.
ImportOutcome refuseMaterial(MessageService* messages, const std::filesystem::path& chosen, MaterialCheck check) {
  const bool linesAreTheReason = check.refusal == MaterialRefusal::TooFewEntries ||
                                 check.refusal == MaterialRefusal::TooManyInvalidLines;
  std::string text = "不能导入" + quotedName(chosen) + "：\r\n" + refusalText(check);
  if (linesAreTheReason) text += "\r\n" + skippedLinesText(check, "\r\n", kSkippedLinesShown);
  tell(messages, kImportErrorCaption, std::move(text));
  check.bankBytes.clear();
  return {ImportOutcome::Kind::Refused, 0, refusalText(check), {}, std::move(check)};
}

// What the import changed in the material, and the lines that are no
// entries, so that the teacher can mend them.
void tellWhatWasFound(MessageService* messages, const std::filesystem::path& chosen, const MaterialCheck& check) {
  const std::string conversion = conversionText(check, Tense::Imported);
  if (conversion.empty() && check.skipped.empty()) return;
  std::string text = "已导入" + quotedName(chosen) + "。" + conversion;
  if (!check.skipped.empty()) {
    text += "\r\n有" + std::to_string(check.skipped.size()) + "行不算条目，请改正：\r\n" +
            skippedLinesText(check, "\r\n", kSkippedLinesShown);
  }
  tell(messages, kImportNoteCaption, std::move(text));
}

ImportOutcome listAndSelect(QuestionBank& bank, const std::filesystem::path& target) {
  if (const std::int32_t listed = bank.itemValueOf(target); listed > 0) {
    return {ImportOutcome::Kind::Selected, listed, {}, target, {}};
  }
  return {ImportOutcome::Kind::Added, bank.add(target, userMaterialDisplayName(target.filename())), {}, target, {}};
}

// Where the copy is written until it is whole: beside the target, on the
// same file system, so that the last step is a rename.
std::filesystem::path passingNameFor(const std::filesystem::path& target) {
  const std::string suffix = ".importing-" + std::to_string(std::random_device{}());
  return target.parent_path() / pathFromUtf8("." + utf8Of(target.filename()) + suffix);
}

// Gives the whole copy its name, unless a file of that name has appeared
// meanwhile: a hard link cannot replace a file. Where the file system has no
// hard links, a rename after one more look.
bool nameWithoutReplacing(const std::filesystem::path& copy, const std::filesystem::path& target) {
  std::error_code error;
  std::filesystem::create_hard_link(copy, target, error);
  if (!error) {
    std::filesystem::remove(copy, error);
    return true;
  }
  if (std::filesystem::exists(target, error)) return false;
  std::filesystem::rename(copy, target, error);
  return !error;
}

}  // namespace

ImportOutcome importMaterial(QuestionBank& bank, const std::filesystem::path& chosen, MessageService* messages,
                             const MaterialWriter& writeCopy) {
  if (chosen.empty() || !chosen.has_filename()) return {};
  if (!hasMaterialName(chosen)) return refuse(messages, kNotATextFileName);
  MaterialCheck check = checkMaterialFile(chosen);
  if (check.refused()) return refuseMaterial(messages, chosen, std::move(check));
  const std::string material = std::exchange(check.bankBytes, {});
  const std::filesystem::path target = bank.userFolder() / chosen.filename();
  std::error_code error;
  if (std::filesystem::exists(target, error)) {
    const std::string chosenDigest = bytesMd5(material);
    const std::string targetDigest = fileMd5(target);
    if (chosenDigest.empty() || targetDigest.empty()) return refuse(messages, kImportFailed);
    if (chosenDigest != targetDigest) return refuse(messages, kSameNameDifferentContent);
    // Identical: the material is in the bank already (perhaps put there by
    // hand since the last scan, and so not listed yet).
    ImportOutcome outcome = listAndSelect(bank, target);
    outcome.check = std::move(check);
    return outcome;
  }
  std::filesystem::create_directory(bank.userFolder(), error);
  const std::filesystem::path passing = passingNameFor(target);
  if (!std::filesystem::is_regular_file(chosen, error) || !writeCopy(material, passing) ||
      !nameWithoutReplacing(passing, target)) {
    std::filesystem::remove(passing, error);
    return refuse(messages, kImportFailed);
  }
  ImportOutcome outcome = listAndSelect(bank, target);
  tellWhatWasFound(messages, chosen, check);
  outcome.check = std::move(check);
  return outcome;
}

bool writeWithTheSystem(std::string_view bytes, const std::filesystem::path& to) {
  std::ofstream out(to, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace qiru
