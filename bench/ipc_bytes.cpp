// Reading a file command's message whose bytes arrive as a JSON array of
// numbers: the streaming reader, which collects the array straight into
// bytes, as a ratio to parsing the same text into a JSON document, measured
// in the same run. Target: at most 1x (never slower than the document).
//
// usage: bench_ipc_bytes [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "base/json.h"
#include "shell/ipc_message.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSizesMebibytes[] = {1, 4, 16};
constexpr double kTargetRatio = 1.0;

const std::string& message_of(int mebibytes) {
  static std::map<int, std::string> messages;
  std::string& text = messages[mebibytes];
  if (text.empty()) {
    const size_t size = static_cast<size_t>(mebibytes) * 1024 * 1024;
    text = R"({"command":"save_export_file","args":{"filename":"pass.png","bytes":[)";
    text.reserve(size * 4 + 100);
    for (size_t i = 0; i < size; ++i) {
      if (i) text += ',';
      text += std::to_string((i * 7) % 256);
    }
    text += "]}}";
  }
  return text;
}

void document_parse(benchmark::State& state) {
  const std::string& text = message_of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto parsed = quorin::read_json(text);
    benchmark::DoNotOptimize(parsed);
  }
}

void streaming_read(benchmark::State& state) {
  const std::string& text = message_of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto call = quorin::read_ipc_message(text);
    benchmark::DoNotOptimize(call);
  }
}

using quorin::bench::RatioReporter;

}  // namespace

int main(int argc, char** argv) {
  for (int mebibytes : kSizesMebibytes) {
    benchmark::RegisterBenchmark("document_parse", document_parse)
        ->Arg(mebibytes)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("streaming_read", streaming_read)
        ->Arg(mebibytes)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nByte array messages read by the streaming reader, as a ratio to a JSON document (target <= %.0fx):\n",
              kTargetRatio);
  bool within_target = true;
  for (int mebibytes : kSizesMebibytes) {
    const std::string suffix = "/" + std::to_string(mebibytes) + "/real_time";
    const double baseline = reporter.time_of("document_parse" + suffix);
    const double measured = reporter.time_of("streaming_read" + suffix);
    if (baseline <= 0 || measured <= 0) continue;
    const double ratio = measured / baseline;
    within_target = within_target && ratio <= kTargetRatio;
    std::printf("  %2d MiB: %.2fx\n", mebibytes, ratio);
  }
  benchmark::Shutdown();
  return within_target ? 0 : 1;
}
