// qiru-steno check FILE...: what the material checker finds in each file,
// line by line, and whether a match can be played with it as it is.

#include <ostream>

#include "materials/material_check_text.h"
#include "materials/utf8_path.h"
#include "tools/qiru_steno/command.h"

namespace qiru::cli {
namespace {

// The verdict on one file, after its name.
std::string verdictOf(const MaterialCheck& check) {
  if (check.refused()) return "不能用来比赛：" + refusalText(check);
  std::string verdict = (check.usableAsItIs() ? "可以比赛，可用条目" : "导入后可以比赛，可用条目") +
                        std::to_string(check.entries) + "条";
  if (!check.skipped.empty()) verdict += "，另有" + std::to_string(check.skipped.size()) + "行不算条目";
  verdict += "。";
  return verdict + conversionText(check, Tense::BeforeImport);
}

int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "qiru-steno check：请指定至少一个比赛素材文件，例如 比赛题库/1.基础/单音节.txt\n";
    return kUsageError;
  }
  bool allUsable = true;
  for (const std::string& file : args) {
    const MaterialCheck check = checkMaterialFile(pathFromUtf8(file));
    for (const SkippedLine& line : check.skipped) out << file << "：" << skippedLineText(line) << '\n';
    out << file << "：" << verdictOf(check) << '\n';
    allUsable = allUsable && check.usableAsItIs();
  }
  return allUsable ? 0 : 1;
}

}  // namespace

extern const Command kCheckCommand{
    "check",
    "check 文件...",
    "检查每个比赛素材文件：先逐行列出不算条目的行（第几行、什么原因：没有TAB、\n"
    "编码里有不是键名的字母、一击没有键、一击有两个冒号、太长、文字是空的等），\n"
    "再说能否比赛、可用条目有几条。UTF-8文本和只以LF结尾的行，导入（窗口的\n"
    "“导入…”或 qiru-steno import）时会转换为GBK和CR LF；不经导入直接放进题库\n"
    "则不能用。\n"
    "退出状态：每个文件都能直接用来比赛时为0，有一个不能时为1，参数不对时为2。",
    runCheck,
};

}  // namespace qiru::cli
