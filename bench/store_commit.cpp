// Commit of a whole workspace state through the store, as a ratio to a plain
// SQLite UPDATE of the same bytes on a connection of its own, measured in the
// same run. Target: at most 2x.
//
// usage: bench_store_commit [Google Benchmark flags]

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/json.h"
#include "bench_data.h"
#include "db/store.h"
#include "db/workspace_state.h"
#include "ratio_reporter.h"

namespace {

using quorin::Json;

// The INSERT in plain_connection() spells out this same id. If the two differed, the plain UPDATE
// would match no row, still end in SQLITE_DONE, and give a baseline that writes nothing.
constexpr const char* kBusinessId = "7a6c1f0e-3a52-4c51-9d43-2b8f0c7d1e90";
constexpr int kSizesMegabytes[] = {1, 10, 50};
constexpr double kTargetRatio = 2.0;

// The static runs fresh_bench_folder once, on the first call; later calls return the same path, so
// both databases share the folder that main removes.
std::filesystem::path bench_folder() {
  static const std::filesystem::path folder = quorin::bench::fresh_bench_folder("quorin-bench-store");
  return folder;
}

struct StateTexts {
  std::string first;
  std::string second;
};

// Two workspace states of work orders of the same size that differ on every
// page, written as the store writes states. Commits alternate between them:
// the engine skips writing a value that equals the stored one.
const StateTexts& state_texts(int megabytes) {
  // Kept per size, so both benchmarks write identical texts and repeated calls do not build them
  // again. References into a std::map stay valid as other sizes are added.
  static std::map<int, StateTexts> texts;
  StateTexts& text = texts[megabytes];
  if (!text.first.empty()) return text;
  Json orders = quorin::bench::synthetic_work_orders(static_cast<size_t>(megabytes) * 1024 * 1024);
  text.first = quorin::write_json(Json{{"orders", orders}, {"settings", {{"name", "Cool Air"}}}});
  text.second = text.first;
  // Swapping one byte for another keeps the length, so "settings" becomes "settimgs" and both
  // texts have the same size. The byte counts reported from `first` rely on that.
  std::replace(text.second.begin(), text.second.end(), 'n', 'm');
  return text;
}

// Opened on first use, with the business the commits are saved under. A failure ends the program,
// since no ratio could be measured without the store.
quorin::Database& store() {
  static std::shared_ptr<quorin::Database> db = [] {
    auto opened = quorin::open_database(bench_folder() / "store");
    if (!opened) {
      std::fprintf(stderr, "%s\n", opened.error().c_str());
      std::exit(1);
    }
    auto created = quorin::create_business(**opened, kBusinessId, "owner@bench.lk", "Owner", "", "", "{}", 1, 0);
    if (!created) {
      std::fprintf(stderr, "%s\n", created.error().c_str());
      std::exit(1);
    }
    return *opened;
  }();
  return *db;
}

// A connection of its own, with the store's journal mode and the same table.
sqlite3* plain_connection() {
  static sqlite3* connection = [] {
    sqlite3* handle = nullptr;
    const std::string file = (bench_folder() / "plain.sqlite").string();
    // The `||` runs the SQL only on an opened connection, and either failure reports through the
    // same handle.
    if (sqlite3_open(file.c_str(), &handle) != SQLITE_OK ||
        sqlite3_exec(handle,
                     "PRAGMA journal_mode=WAL;"
                     "CREATE TABLE businesses(id TEXT PRIMARY KEY,state TEXT);"
                     "INSERT INTO businesses VALUES('7a6c1f0e-3a52-4c51-9d43-2b8f0c7d1e90','{}');",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(handle));
      std::exit(1);
    }
    return handle;
  }();
  return connection;
}

// Texts and store are fetched before the loop, so building and opening them stays out of the
// measured time.
void store_commit(benchmark::State& state) {
  const StateTexts& texts = state_texts(static_cast<int>(state.range(0)));
  quorin::Database& db = store();
  bool first = true;
  for (auto _ : state) {
    const std::string& text = first ? texts.first : texts.second;
    first = !first;
    quorin::Status saved = quorin::save_workspace_state(db, kBusinessId, text);
    if (!saved) state.SkipWithError(saved.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts.first.size()));
}

// With no BEGIN, each UPDATE commits by itself, as one save does. Preparing and finalizing the
// statement inside the loop counts toward the baseline.
void plain_update(benchmark::State& state) {
  const StateTexts& texts = state_texts(static_cast<int>(state.range(0)));
  sqlite3* connection = plain_connection();
  bool first = true;
  for (auto _ : state) {
    const std::string& text = first ? texts.first : texts.second;
    first = !first;
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(connection, "UPDATE businesses SET state=? WHERE id=?", -1, &update, nullptr);
    // SQLITE_STATIC makes SQLite read the caller's bytes without copying them. They must outlive
    // the statement, and do: `texts` refers to the static map.
    sqlite3_bind_text64(update, 1, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text(update, 2, kBusinessId, -1, SQLITE_STATIC);
    if (sqlite3_step(update) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(connection));
    sqlite3_finalize(update);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts.first.size()));
}

using quorin::bench::RatioReporter;

}  // namespace

int main(int argc, char** argv) {
  for (int megabytes : kSizesMegabytes) {
    // Arg and UseRealTime both extend the reported name, which main rebuilds below to look up the
    // times.
    benchmark::RegisterBenchmark("plain_update", plain_update)->Arg(megabytes)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("store_commit", store_commit)->Arg(megabytes)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nCommit of a workspace state through the store, as a ratio to a plain UPDATE (target <= %.0fx):\n",
              kTargetRatio);
  bool within_target = true;
  for (int megabytes : kSizesMegabytes) {
    // For 10 this gives "/10/real_time", hence "store_commit/10/real_time". Changing the
    // registration's name, argument or clock must be matched here, or the lookup finds 0.
    const std::string suffix = "/" + std::to_string(megabytes) + "/real_time";
    const double baseline = reporter.time_of("plain_update" + suffix);
    const double measured = reporter.time_of("store_commit" + suffix);
    // time_of gives 0 for a run that a filter flag left out; such a size is neither divided by,
    // printed nor counted against the target.
    if (baseline <= 0 || measured <= 0) continue;
    const double ratio = measured / baseline;
    // One size over the target settles the result: 30 ms against 15 ms is 2.0 and passes, 33 ms is
    // 2.2 and makes the exit code 1, whatever the other sizes give.
    within_target = within_target && ratio <= kTargetRatio;
    std::printf("  %2d MB: %.2fx\n", megabytes, ratio);
  }
  benchmark::Shutdown();
  std::filesystem::remove_all(bench_folder());
  return within_target ? 0 : 1;
}
