// What a diagnostics line costs the thread that writes it (the match, a
// reader, the device library's threads): a line nobody reads, a line copied
// into a queue that nobody takes from meanwhile, and a line queued while the
// log's writer thread takes the lines off and hands them to a watch.

#include <benchmark/benchmark.h>

#include "support/diagnostics_log.h"
#include "support/diagnostics_queue.h"
#include "support/diagnostics_writer.h"

namespace qiru {
namespace {

constexpr std::string_view kText = "device 0 (1a86:5537 at 1-2): interrupt transfer 1 in a row failed: LIBUSB_TRANSFER_ERROR";
// Lines come a few at a time, as faults do; between batches (outside the
// timing) the queue is emptied.
constexpr int kBatch = 32;

void BM_LogDiagnosticNobodyReads(benchmark::State& state) {
  DiagnosticsLog log(DiagnosticsSettings{});
  for (auto _ : state) logDiagnostic(LogLevel::Debug, "usb", kText);
}
BENCHMARK(BM_LogDiagnosticNobodyReads);

void BM_DiagnosticsQueuePush(benchmark::State& state) {
  static DiagnosticsQueue queue;  // of its own, without a writer thread
  queue.setLowestWanted(static_cast<int>(LogLevel::Debug));
  QueuedDiagnostic taken;
  std::uint64_t position = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) queue.push(LogLevel::Warning, "usb", kText);
    state.PauseTiming();
    while (queue.take(taken, position)) {
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_DiagnosticsQueuePush);

void BM_LogDiagnosticWhileTheWriterTakes(benchmark::State& state) {
  DiagnosticsLog log(DiagnosticsSettings{});
  DiagnosticsWatch watch([](const DiagnosticLine& line) { benchmark::DoNotOptimize(line.text.data()); });
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) logDiagnostic(LogLevel::Warning, "usb", kText);
    state.PauseTiming();
    log.flush();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_LogDiagnosticWhileTheWriterTakes);

}  // namespace
}  // namespace qiru
