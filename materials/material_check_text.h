#pragma once
// What the material checker found, in the words a teacher reads: the same
// sentences in the window's boxes and in qiru-steno's lines.

#include <cstddef>
#include <string>
#include <string_view>

#include "materials/material_check.h"

namespace qiru {

// "第3行：没有TAB，文字和编码之间要用TAB隔开"
std::string skippedLineText(const SkippedLine& line);

// Why the file cannot be a match material and what to do, in one line.
std::string refusalText(const MaterialCheck& check);

// What the import changes in the file, one sentence each ("已从UTF-8转换为GBK。"),
// or, before an import, what it would change and why ("是UTF-8文本……").
enum class Tense { BeforeImport, Imported };
std::string conversionText(const MaterialCheck& check, Tense tense);

// The skipped lines, each ended by `lineEnd`: the first `most` of them,
// then how many more there are; "" when there are none.
std::string skippedLinesText(const MaterialCheck& check, std::string_view lineEnd, std::size_t most);

}  // namespace qiru
