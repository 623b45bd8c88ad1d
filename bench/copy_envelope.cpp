// The listing's read of one saved copy of 40 MB in the page cache (its
// envelope and business name, every text and number of it checked), as a
// ratio to reading the same bytes, measured in the same run: for a workspace
// written in ASCII, for one whose notes are Sinhala text, and for one whose
// English notes hold a Sinhala name.
//
// usage: bench_copy_envelope [Google Benchmark flags]

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "backups/copy_envelope.h"
#include "base/json.h"
#include "bench_data.h"
#include "ratio_reporter.h"

namespace {

using quorin::Json;

constexpr size_t kCopyBytes = size_t{40} << 20;

std::filesystem::path bench_folder() {
  static const std::filesystem::path folder = quorin::bench::fresh_bench_folder("quorin-bench-copy-envelope");
  return folder;
}

// Writes a copy of about 40 MB whose work orders carry the given notes once;
// answers its path.
std::filesystem::path copy_with_notes(const std::string& file, const std::string& notes) {
  const std::filesystem::path path = bench_folder() / file;
  if (!std::filesystem::exists(path)) {
    Json orders = quorin::bench::synthetic_work_orders(kCopyBytes, 'n', Json{{"notes", notes}});
    Json copy = {{"exportedAt", "2026-03-01T08:05:09.120Z"},
                 {"format", "quorin-kvt"},
                 {"managedBy", "quorin-kvt"},
                 {"reason", "manual"},
                 {"sourceBusiness", "7a6c1f0e-3a52-4c51-9d43-2b8f0c7d1e90"},
                 {"state", {{"orders", orders}, {"settings", {{"name", "Cool Air"}}}}},
                 {"version", 1}};
    std::ofstream(path, std::ios::binary) << quorin::write_json(copy);
  }
  return path;
}

std::filesystem::path ascii_copy() {
  return copy_with_notes("ascii.json", "Replaced the compressor relay; customer asked for a follow-up visit. ");
}

std::filesystem::path sinhala_copy() {
  return copy_with_notes("sinhala.json", "සම්පීඩකයේ රිලේ එක මාරු කළා; පාරිභෝගිකයා නැවත පැමිණීමක් ඉල්ලුවා. ");
}

std::filesystem::path mixed_copy() {
  return copy_with_notes("mixed.json", "Replaced the compressor relay at කොළඹ; customer asked for a follow-up visit. ");
}

void read_bytes(benchmark::State& state, const std::filesystem::path& path) {
  std::string buffer(size_t{1} << 20, '\0');
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void scan_envelope(benchmark::State& state, const std::filesystem::path& path) {
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    auto envelope = quorin::read_copy_envelope(fd);
    ::close(fd);
    if (!envelope || envelope->business_name != "Cool Air") state.SkipWithError("scan failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

using quorin::bench::RatioReporter;

}  // namespace

int main(int argc, char** argv) {
  for (const auto& [name, path] :
       {std::pair{"ascii", ascii_copy()}, std::pair{"sinhala", sinhala_copy()}, std::pair{"mixed", mixed_copy()}}) {
    const std::string prefix = name;
    const std::filesystem::path copy = path;
    benchmark::RegisterBenchmark((prefix + "/read_bytes").c_str(), [copy](benchmark::State& s) { read_bytes(s, copy); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((prefix + "/scan_envelope").c_str(),
                                 [copy](benchmark::State& s) { scan_envelope(s, copy); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nThe listing's read of one saved copy of 40 MB, as a ratio to reading its bytes:\n");
  for (const char* name : {"ascii", "sinhala", "mixed"}) {
    const std::string prefix = name;
    const double baseline = reporter.time_of(prefix + "/read_bytes/real_time");
    const double scan = reporter.time_of(prefix + "/scan_envelope/real_time");
    if (baseline > 0 && scan > 0) std::printf("  %-8s %.1f ms, %.2fx\n", name, scan, scan / baseline);
  }
  benchmark::Shutdown();
  std::filesystem::remove_all(bench_folder());
  return 0;
}
