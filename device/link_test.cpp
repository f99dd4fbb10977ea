/*
 * Checks whether a machine answers by writing a test frame to a device index, reading the reply
 * and comparing its length and bytes with the expected answer. linkTest runs one exchange and logs
 * its result at debug level. linkCheck repeats it for up to kLinkCheckRounds rounds, resetting the
 * device and pausing after each failed round, and then logs the last result once.
 */
#include "device/link_test.h"

#include <array>
#include <string>

#include "device/report_layout.h"
#include "support/diagnostics_log.h"

namespace qiru {

std::string_view describeLinkTest(LinkTestResult result) {
  switch (result) {
    case LinkTestResult::Answers: return "the machine answers";
    case LinkTestResult::WrongReply: return "a reply with the wrong bytes";
    case LinkTestResult::WrongLength: return "a reply of the wrong length";
    case LinkTestResult::ReadFailed: return "no reply";
    case LinkTestResult::WriteFailed: return "the test frame could not be sent";
  }
  return "unknown result";
}

namespace {

constexpr std::string_view kLinkArea = "link";

std::string deviceText(int deviceIndex) { return "device " + std::to_string(deviceIndex); }

LinkTestResult exchangeTestFrame(Ch375Library& library, int deviceIndex) {
  std::uint32_t length = kTestFrameBytes;
  if (library.writeData(deviceIndex, kTestFrame.data(), length) == 0) return LinkTestResult::WriteFailed;
  std::array<std::uint8_t, kReadBufferBytes> reply{};
  // The same length is used for both calls. readData is given the whole buffer size here, and on
  // success it reports in length how many bytes arrived.
  length = kReadBufferBytes;
  if (library.readData(deviceIndex, reply.data(), length) == 0) return LinkTestResult::ReadFailed;
  if (length != kTestReplyBytes) return LinkTestResult::WrongLength;
  return answersTestFrame(reply.data()) ? LinkTestResult::Answers : LinkTestResult::WrongReply;
}

}  // namespace

LinkTestResult linkTest(Ch375Library& library, int deviceIndex) {
  const LinkTestResult result = exchangeTestFrame(library, deviceIndex);
  logDiagnostic(LogLevel::Debug, kLinkArea,
                deviceText(deviceIndex) + ": link test: " + std::string(describeLinkTest(result)));
  return result;
}

LinkTestResult linkCheck(Ch375Library& library, Clock& clock, int deviceIndex) {
  // This value is kept only if kLinkCheckRounds is 0 or less. Then the loop never runs, and the
  // check passes with rounds at 0.
  LinkTestResult result = LinkTestResult::Answers;
  int rounds = 0;
  while (rounds < kLinkCheckRounds) {
    ++rounds;
    result = linkTest(library, deviceIndex);
    if (result == LinkTestResult::Answers) break;
    // The reset and the pause also follow the last failed round, so a check that fails for good
    // returns only after a reset and a pause.
    library.resetDevice(deviceIndex);
    clock.sleepFor(kLinkRetryPauseMs);
  }
  const std::string outcome = deviceText(deviceIndex) + ": link check " +
                              (result == LinkTestResult::Answers ? "passed" : "failed") + " after " +
                              std::to_string(rounds) + (rounds == 1 ? " test: " : " tests: ") +
                              std::string(describeLinkTest(result)) + " (code " +
                              std::to_string(static_cast<int>(result)) + ")";
  logDiagnostic(result == LinkTestResult::Answers ? LogLevel::Info : LogLevel::Warning, kLinkArea, outcome);
  return result;
}

}  // namespace qiru
