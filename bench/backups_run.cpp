// A manual backup of a 50 MB workspace (the whole "backups/run" body: parse
// the stored state, drop secrets, write the copy durably, prune, record the
// policy), as a ratio to copying the same number of bytes into a new file that
// is flushed to the disk, measured in the same run.
//
// usage: bench_backups_run [Google Benchmark flags]

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "backups/backup_policy.h"
#include "backups/backup_routes.h"
#include "base/clock.h"
#include "base/json.h"
#include "bench_data.h"
#include "ratio_reporter.h"

namespace {

using quorin::Json;

constexpr const char* kBusinessId = "7a6c1f0e-3a52-4c51-9d43-2b8f0c7d1e90";
constexpr size_t kWorkspaceBytes = size_t{50} << 20;
constexpr double kTargetRatio = 25.0;

std::filesystem::path bench_folder() {
  static const std::filesystem::path folder = quorin::bench::fresh_bench_folder("quorin-bench-backups-run");
  return folder;
}

// A stored workspace state of work orders and clients of about 50 MB.
const std::string& stored_state() {
  static const std::string text = [] {
    Json orders = quorin::bench::synthetic_work_orders(
        kWorkspaceBytes, 'n', Json{{"materials", Json::array({{{"productId", "p1"}, {"quantityMillis", 1500}}})}});
    return quorin::write_json(Json{{"orders", orders}, {"settings", {{"name", "Cool Air"}}}});
  }();
  return text;
}

void copy_bytes(benchmark::State& state) {
  const std::string& bytes = stored_state();
  const std::filesystem::path source = bench_folder() / "source.json";
  std::ofstream(source, std::ios::binary) << bytes;
  const std::filesystem::path target = bench_folder() / "copy.json";
  std::string buffer;
  for (auto _ : state) {
    buffer.resize(std::filesystem::file_size(source));
    std::ifstream(source, std::ios::binary).read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("copy failed");
    }
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void manual_backup(benchmark::State& state) {
  const std::string& text = stored_state();
  const std::filesystem::path data = bench_folder() / "data";
  // Keep few copies so that the folder does not grow with the iterations.
  (void)quorin::update_backup_policy(data, kBusinessId, Json{{"enabled", true}, {"frequencyHours", 24}, {"keep", 2}});
  int64_t now = 1'772'352'309'120;
  for (auto _ : state) {
    now += 1000;
    auto report = quorin::backups_run(data, kBusinessId, text, [now] { return now; });
    if (!report) state.SkipWithError(report.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

using quorin::bench::RatioReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("copy_bytes", copy_bytes)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("manual_backup", manual_backup)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double baseline = reporter.time_of("copy_bytes/real_time");
  const double measured = reporter.time_of("manual_backup/real_time");
  bool within_target = true;
  if (baseline > 0 && measured > 0) {
    const double ratio = measured / baseline;
    within_target = ratio <= kTargetRatio;
    std::printf("\nManual backup of a %zu MB workspace, as a ratio to copying its bytes (target <= %.0fx): %.2fx\n",
                stored_state().size() >> 20, kTargetRatio, ratio);
  }
  benchmark::Shutdown();
  std::filesystem::remove_all(bench_folder());
  return within_target ? 0 : 1;
}
