/*
 * Two fuzz entries push arbitrary bytes through the material parser and the import checker, and
 * fail a check when their answers contradict each other. materialParser decodes the bytes from
 * GBK, parses them asking for kEntriesAsked entries, and checks the count, each entry's text and
 * chord count, and that reading one past the count is refused. materialChecker checks the order of
 * the skipped lines, then parses the checker's bank bytes again, so every import it accepts must
 * also start a match.
 */
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_entries.h"
#include "materials/material_check.h"
#include "materials/material_set.h"
#include "support/text_encoding.h"

namespace qiru::fuzz {
namespace {

// Enough entries to see the legal lines repeated when a file has few.
constexpr std::int32_t kEntriesAsked = 12;

}  // namespace

void materialParser(std::span<const std::uint8_t> bytes) {
  MaterialSet set;
  // A fixed seed gives the same shuffle each time the same bytes are run, so a kept failing input
  // fails in the same way.
  set.seedShuffle(1);
  const bool parsed = set.Parse(gbkToUtf8(textOf(bytes)), kEntriesAsked);
  if (!parsed) {
    check(set.Count() == 0, "a refused material leaves entries behind");
    return;
  }
  check(set.Count() == kEntriesAsked, "a parsed material does not give the entries asked for");
  check(set.legalCount() >= kFewestLegalEntries, "a material with too few legal lines was accepted");
  MaterialEntry entry;
  for (std::int32_t position = 1; position <= set.Count(); ++position) {
    check(set.GetEntry(position, entry), "an entry inside the count cannot be read");
    check(!entry.text.empty(), "an entry has no text");
    check(set.ChordCount(position) == entry.chordCount, "an entry's chord count disagrees");
  }
  // Positions run from 1 to Count(), so Count() + 1 is the first position that must be refused.
  check(!set.GetEntry(set.Count() + 1, entry), "an entry past the count can be read");
}

}  // namespace qiru::fuzz

namespace qiru::fuzz {

void materialChecker(std::span<const std::uint8_t> bytes) {
  const MaterialCheck verdict = checkMaterialBytes(textOf(bytes));
  std::int32_t lastLine = 0;
  for (const SkippedLine& line : verdict.skipped) {
    // The test is strictly greater, so a line named twice fails as well as one named out of order.
    check(line.number > lastLine, "skipped lines are not named in file order");
    lastLine = line.number;
  }
  if (verdict.refused()) {
    check(verdict.bankBytes.empty(), "a refused file leaves bytes for the bank");
    return;
  }
  check(verdict.entries >= kFewestLegalEntries, "a file with too few entries was accepted");
  // What the import puts into the bank always starts a match, with every
  // entry the checker counted.
  MaterialSet set;
  set.seedShuffle(1);
  check(set.Parse(gbkToUtf8(verdict.bankBytes), kEntriesAsked), "a material the checker accepts fails a match start");
  check(set.legalCount() >= verdict.entries, "the checker counts entries a match start does not take");
  check(verdict.bankBytes.find('\0') == std::string::npos, "the bank gets a zero byte");
}

}  // namespace qiru::fuzz
