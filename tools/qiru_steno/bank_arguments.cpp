/*
 * Parses the leading options of the bank commands: it reads `--bank DIR` pairs until the first
 * argument not starting with "--", or just past a bare "--", and keeps everything after as
 * operands. It then passes `--bank` to chooseBankFolder as the override. On an error it returns at
 * once, with `rest` and `bank` left empty. The chosen folder is prepared only when no `--bank` was
 * given.
 */
#include "tools/qiru_steno/bank_arguments.h"

#include "app/bank_location.h"
#include "materials/data_folders.h"
#include "materials/utf8_path.h"

namespace qiru::cli {
namespace {

constexpr std::string_view kBankOption = "--bank";

}  // namespace

BankArguments parseBankArguments(const std::vector<std::string>& args) {
  BankArguments parsed;
  std::optional<std::filesystem::path> bank;
  std::size_t i = 0;
  // A single-dash argument such as "-x" is not an option here; it starts the operands.
  for (; i < args.size() && args[i].starts_with("--"); ++i) {
    if (args[i] == "--") {
      ++i;
      break;
    }
    if (args[i] != kBankOption) {
      parsed.error = "不认识的选项“" + args[i] + "”";
      return parsed;
    }
    if (bank) {
      parsed.error = "--bank 只能给一次";
      return parsed;
    }
    if (i + 1 == args.size()) {
      parsed.error = "--bank 后面要写一个文件夹";
      return parsed;
    }
    bank = pathFromUtf8(args[++i]);
  }
  parsed.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  app::BankPlaces places = app::installedBankPlaces(runningProgramFolder());
  places.override = bank;
  parsed.bank = app::chooseBankFolder(places);
  if (!bank) app::prepareBankFolder(places, parsed.bank);
  return parsed;
}

}  // namespace qiru::cli
