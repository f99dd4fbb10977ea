#include "support/diagnostics_log.h"

namespace qiru {

// Until a log is opened, lines go nowhere.
void logDiagnostic(LogLevel /*level*/, std::string_view /*area*/, std::string_view /*text*/) {}

}  // namespace qiru
