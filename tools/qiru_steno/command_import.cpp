// qiru-steno import [--bank DIR] FILE...: materials into the bank's user
// folder, by the rules of the window's import button.

#include <ostream>

#include "materials/material_check_text.h"
#include "materials/material_import.h"
#include "materials/question_bank.h"
#include "materials/utf8_path.h"
#include "tools/qiru_steno/bank_arguments.h"
#include "tools/qiru_steno/command.h"

namespace qiru::cli {
namespace {

// The lines the checker skipped, each after the file's name.
void printSkippedLines(const std::string& file, const MaterialCheck& check, std::ostream& out) {
  // Each skipped line is printed with the file's name in front, so every output line says which
  // file it belongs to.
  for (const SkippedLine& line : check.skipped) out << file << "：" << skippedLineText(line) << '\n';
}

// What became of one file, in a line (and its skipped lines); false when
// it is not in the bank.
bool report(const QuestionBank& bank, const std::string& file, const ImportOutcome& outcome, std::ostream& out) {
  // itemValue is a 1-based position in materials(): the value 1 reads element 0. The lambda is
  // called only for Added and Selected, and it reads the bank's list as it stands after
  // importMaterial returned.
  const auto listedAs = [&] {
    const BankMaterial& material = bank.materials()[static_cast<std::size_t>(outcome.itemValue - 1)];
    return "“" + material.displayName + "”（" + utf8Of(material.path) + "）";
  };
  switch (outcome.kind) {
    case ImportOutcome::Kind::Added:
      out << file << "：已导入，题库里名为" << listedAs() << "。" << conversionText(outcome.check, Tense::Imported)
          << '\n';
      printSkippedLines(file, outcome.check, out);
      return true;
    case ImportOutcome::Kind::Selected:
      out << file << "：题库里已有，名为" << listedAs() << "。\n";
      return true;
    case ImportOutcome::Kind::Refused:
      out << file << "：未导入：" << outcome.refusal;
      // Only the copy-failure refusal gets this extra hint about read access, write access and
      // disk space.
      if (outcome.refusal == kImportFailed) out << "请检查能否读取这个文件、题库文件夹能否写入、磁盘有无空间。";
      out << '\n';
      printSkippedLines(file, outcome.check, out);
      return false;
    // NothingChosen leaves the switch and falls through to the "not a folder" line below.
    case ImportOutcome::Kind::NothingChosen:
      break;
  }
  out << file << "：未导入：请指定文件，不是文件夹。\n";
  return false;
}

int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const BankArguments parsed = parseBankArguments(args);
  // Unlike `bank`, `import` needs at least one operand; with none, it reports a usage error.
  if (!parsed.error.empty() || parsed.rest.empty()) {
    err << "qiru-steno import：" << (parsed.error.empty() ? "请指定至少一个比赛素材文件" : parsed.error)
        << "（见 qiru-steno import --help）\n";
    return kUsageError;
  }
  QuestionBank bank(parsed.bank);
  bank.scanQuestionBank();
  bool allInBank = true;
  for (const std::string& file : parsed.rest) {
    // report is called before `&& allInBank`. With the order reversed, a false result would
    // short-circuit, and every later file would be neither imported nor reported.
    allInBank = report(bank, file, importMaterial(bank, pathFromUtf8(file), nullptr), out) && allInBank;
  }
  return allInBank ? 0 : 1;
}

}  // namespace

extern const Command kImportCommand{
    "import",
    "import [--bank 文件夹] 文件...",
    "把每个比赛素材文件导入题库的“6.用户赛题”文件夹，规则与窗口的“导入…”相同：\n"
    "只导入.txt文件，先按 qiru-steno check 的规则检查，不能用来比赛的文件（空的、\n"
    "超过16MB的、不是文本的、可用条目不到5条的等）不导入；UTF-8文本转换为GBK，\n"
    "只以LF结尾的行改为CR LF。题库里已有同名文件时从不替换它：内容相同算已导入，\n"
    "内容不同则不导入；复制失败时不留下任何东西。每个文件输出一行结果，\n"
    "不算条目的行随后逐行列出。不写 --bank 时，用装在 qiru-steno 旁边的 qiru-pk\n"
    "所用的题库。\n"
    "退出状态：有文件导入后不在题库里时为1，参数不对时为2，否则为0。",
    runImport,
};

}  // namespace qiru::cli
