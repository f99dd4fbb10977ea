#pragma once
// The diagnostics log of one test: every line from a level up kept in a
// file of the test's own, read back without the time as
// "level area: text", so that a test can say which lines a fault wrote.

#include <string>
#include <vector>

#include "support/diagnostics_writer.h"
#include "tests/materials/temp_folder.h"

namespace qiru::testing {

class CapturedDiagnostics {
 public:
  explicit CapturedDiagnostics(LogLevel from = LogLevel::Debug) : log_(settingsFrom(from)) {}

  // Every line written so far.
  std::vector<std::string> lines() {
    log_.flush();
    std::vector<std::string> lines;
    const std::string text = readBytes(file());
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
      lines.push_back(text.substr(start + kTimeLabelBytes, end - start - kTimeLabelBytes));
    }
    return lines;
  }
  // The lines of one area.
  std::vector<std::string> linesOf(std::string_view area) {
    std::vector<std::string> found;
    const std::string marker = " " + std::string(area) + ": ";
    for (std::string& line : lines()) {
      if (line.find(marker) != std::string::npos) found.push_back(std::move(line));
    }
    return found;
  }

 private:
  // "2025-03-01 14:05:09.042 "
  static constexpr std::size_t kTimeLabelBytes = 24;

  std::filesystem::path file() const { return folder_.path() / "test.log"; }
  DiagnosticsSettings settingsFrom(LogLevel from) const {
    DiagnosticsSettings settings;
    settings.file = file();
    settings.fileLevel = from;
    return settings;
  }

  TempFolder folder_;
  DiagnosticsLog log_;
};

}  // namespace qiru::testing
