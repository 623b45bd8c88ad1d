// The status of a business with 100 saved copies, as the settings panel polls
// it every 30 seconds, as a ratio to copying the same bytes, measured in the
// same run. A poll reads only what changed since the last one; the first
// listing after the copies change reads each copy's envelope once.
//
// usage: bench_backups_status [Google Benchmark flags]

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backups/backup_run.h"
#include "backups/backup_status.h"
#include "base/json.h"
#include "ratio_reporter.h"

namespace {

using quorin::Json;

// Names both the policy file and the folder under "backups" in which the copies are looked for, so
// copies() and the status calls have to use the same value.
constexpr const char* kBusinessId = "7a6c1f0e-3a52-4c51-9d43-2b8f0c7d1e90";
// The policy text in copies() repeats this number as a literal, so change both together. The two
// status benchmarks fail when the listing holds another count.
constexpr int kCopies = 100;
constexpr size_t kWorkspaceBytes = size_t{1} << 20;
// Only the poll is held to this limit; the ratio after a change is printed for information.
constexpr double kTargetPollRatio = 0.1;

// The folder is emptied on the first call only, so that leftovers of an interrupted run cannot add
// to the copies counted.
std::filesystem::path data_folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "quorin-bench-backups-status";
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// Writes 100 copies of a 1 MB workspace once; answers their paths.
const std::vector<std::filesystem::path>& copies() {
  static const std::vector<std::filesystem::path> paths = [] {
    Json clients = Json::array();
    // The array is serialized again for each client to measure it, which is slow but happens once
    // and outside the timing. A client takes about 330 bytes, so the loop stops after some 3,160
    // of them, just past 1 MB.
    for (int i = 0; quorin::write_json(clients).size() < kWorkspaceBytes; ++i) {
      clients.push_back({{"id", "client-" + std::to_string(i)}, {"notes", std::string(300, 'c')}});
    }
    Json state = {{"clients", clients}, {"settings", {{"name", "Cool Air"}}}};
    std::vector<std::filesystem::path> written;
    (void)quorin::write_json(state);
    // A made-up clock, moved on before each backup so that no two copies are given the same time.
    int64_t now = 1'772'352'309'120;
    // The policy has to be on disk before the first backup, as it asks for all 100 copies to be
    // kept. The temporary stream closes at the end of its statement, so the text is written out by
    // then.
    std::filesystem::path policy = data_folder() / (std::string("backup-policy-") + kBusinessId + ".json");
    std::ofstream(policy) << R"({"keep":100})";
    for (int i = 0; i < kCopies; ++i) {
      now += 1000;
      auto name = quorin::run_backup(data_folder(), kBusinessId, state, "manual", [now] { return now; });
      if (!name) {
        std::fprintf(stderr, "%s\n", name.error().c_str());
        std::exit(1);
      }
      written.push_back(data_folder() / "backups" / kBusinessId / *name);
    }
    return written;
  }();
  return paths;
}

// Copies every saved copy's bytes into one scratch file.
void copy_bytes(benchmark::State& state) {
  (void)copies();
  const std::filesystem::path scratch = data_folder() / "scratch.bin";
  size_t total = 0;
  std::string buffer;
  for (auto _ : state) {
    // Starts again with each pass, so that after the loop it holds the bytes of one pass, which
    // are then multiplied by the iterations.
    total = 0;
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    for (const auto& path : copies()) {
      buffer.resize(std::filesystem::file_size(path));
      std::ifstream(path, std::ios::binary).read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      total += buffer.size();
    }
  }
  std::filesystem::remove(scratch);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}

void status_poll(benchmark::State& state) {
  (void)copies();
  (void)quorin::backup_status(data_folder(), kBusinessId);
  // The call before the loop takes the first listing, so the timed ones measure a repeated poll
  // with nothing changed in between.
  for (auto _ : state) {
    auto status = quorin::backup_status(data_folder(), kBusinessId);
    if (!status || (*status)["copies"].size() != kCopies) state.SkipWithError("status failed");
  }
}

// Every copy looks changed (a new modification time), so each is read again.
void status_after_change(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Null times set the access and modification times to now and leave the contents alone. If a
    // filter runs this benchmark by itself, copies() also writes the files here, while the timing
    // is paused.
    for (const auto& path : copies()) ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    state.ResumeTiming();
    auto status = quorin::backup_status(data_folder(), kBusinessId);
    if (!status || (*status)["copies"].size() != kCopies) state.SkipWithError("status failed");
  }
}

using quorin::bench::RatioReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("copy_bytes", copy_bytes)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("status_poll", status_poll)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("status_after_change", status_after_change)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double baseline = reporter.time_of("copy_bytes/real_time");
  const double poll = reporter.time_of("status_poll/real_time");
  const double changed = reporter.time_of("status_after_change/real_time");
  // Stays true when a filter leaves out the baseline or the poll, so such a run still exits with
  // 0. With a baseline of 40 ms, a poll of 2 ms gives 0.05 and passes, while one of 5 ms gives
  // 0.125 and makes the program exit with 1.
  bool within_target = true;
  if (baseline > 0 && poll > 0) {
    within_target = poll / baseline <= kTargetPollRatio;
    std::printf("\nStatus of %d saved copies of a 1 MB workspace, as a ratio to copying their bytes:\n", kCopies);
    std::printf("  poll (target <= %.1fx): %.3fx\n", kTargetPollRatio, poll / baseline);
    if (changed > 0) std::printf("  after every copy changed: %.2fx\n", changed / baseline);
  }
  benchmark::Shutdown();
  std::filesystem::remove_all(data_folder());
  return within_target ? 0 : 1;
}
