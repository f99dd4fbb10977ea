// qiru-steno bank [--bank DIR]: the question bank as the window's material
// box lists it.

#include <ostream>

#include "materials/question_bank.h"
#include "materials/utf8_path.h"
#include "tools/qiru_steno/bank_arguments.h"
#include "tools/qiru_steno/command.h"

namespace qiru::cli {
namespace {

// `bank` takes options only: any operand is a usage error, and the message names the first extra
// one.
int runBank(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const BankArguments parsed = parseBankArguments(args);
  if (!parsed.error.empty() || !parsed.rest.empty()) {
    err << "qiru-steno bank：" << (parsed.error.empty() ? "多余的参数“" + parsed.rest[0] + "”" : parsed.error)
        << "（见 qiru-steno bank --help）\n";
    return kUsageError;
  }
  std::error_code error;
  // The error_code overload does not throw. A missing path or a plain file gives status 1, not a
  // usage error.
  if (!std::filesystem::is_directory(parsed.bank, error)) {
    err << "qiru-steno bank：题库“" << utf8Of(parsed.bank) << "”不是文件夹，请用 --bank 文件夹 指定题库\n";
    return 1;
  }
  QuestionBank bank(parsed.bank);
  bank.scanQuestionBank();
  // Lines follow materials() in order: the display name, a TAB, then the path in UTF-8.
  for (const BankMaterial& material : bank.materials()) out << material.displayName << '\t' << utf8Of(material.path) << '\n';
  return 0;
}

}  // namespace

extern const Command kBankCommand{
    "bank",
    "bank [--bank 文件夹]",
    "按窗口素材框的顺序列出题库：每行一个比赛素材，先是它在素材框里的名字，\n"
    "再是TAB和文件。不写 --bank 时，用装在 qiru-steno 旁边的 qiru-pk 所用的题库。\n"
    "退出状态：题库不是文件夹时为1，参数不对时为2，否则为0。",
    runBank,
};

}  // namespace qiru::cli
