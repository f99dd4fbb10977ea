#include "support/diagnostics_log.h"

#include <array>

#include "support/diagnostics_queue.h"

namespace qiru {
namespace {

constexpr std::array<std::string_view, 4> kLevelNames = {"debug", "info", "warning", "error"};

}  // namespace

// Until a log is opened (diagnostics_writer.h), nothing is wanted and a line
// costs one look at the queue's level.
void logDiagnostic(LogLevel level, std::string_view area, std::string_view text) {
  DiagnosticsQueue& queue = diagnosticsQueue();
  if (queue.wants(level)) queue.push(level, area, text);
}

std::string_view logLevelName(LogLevel level) { return kLevelNames[static_cast<std::size_t>(level)]; }

std::optional<LogLevel> logLevelNamed(std::string_view name) {
  for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
    if (kLevelNames[i] == name) return static_cast<LogLevel>(i);
  }
  return std::nullopt;
}

}  // namespace qiru
