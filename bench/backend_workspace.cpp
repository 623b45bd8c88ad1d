// The "workspace" read, the "db/commit-state" round trip and the
// "db/commit-changes" round trip through the route dispatcher (session guard,
// Workspace payload, JSON in and out), each as a ratio to the store's own
// operation on the same state in the same run: the account read for
// "workspace", the state write for the commits. The changes committed are
// those of a typical action: one order replaced and one appended.
//
// usage: bench_backend_workspace [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/json.h"
#include "db/store.h"
#include "db/workspace_state.h"
#include "main/api_dispatch.h"
#include "main/device_owner.h"
#include "main/owner_session.h"
#include "owner/device_owner_record.h"
#include "bench_data.h"
#include "ratio_reporter.h"

namespace {

using quorin::Json;

constexpr int kSizesMegabytes[] = {1, 10, 50};
constexpr const char* kOwnerEmail = "owner@bench.lk";

std::filesystem::path bench_folder() {
  static const std::filesystem::path folder = [] {
    auto path = quorin::bench::fresh_bench_folder("quorin-bench-backend");
    std::filesystem::create_directories(path / "maker");
    return path;
  }();
  return folder;
}

[[noreturn]] void stop(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

// A workspace state of work orders of about the given size. Commits alternate
// between two variants that differ on every page: the engine skips writing a
// value equal to the stored one.
const Json& workspace_state(int megabytes, int variant = 0) {
  static std::map<std::pair<int, int>, Json> states;
  Json& state = states[{megabytes, variant}];
  if (!state.is_null()) return state;
  Json orders = quorin::bench::synthetic_work_orders(static_cast<size_t>(megabytes) * 1024 * 1024, variant == 0 ? 'n' : 'm');
  state = Json{{"orders", std::move(orders)}, {"settings", {{"name", "Cool Air"}, {"phone", "+94112345678"}}}};
  return state;
}

// A signed-in owner on a store of its own.
struct SignedInBackend {
  std::shared_ptr<quorin::BackendState> backend;
  std::string business_id;
};

SignedInBackend& signed_in() {
  static SignedInBackend signed_in = [] {
    auto db = quorin::open_database(bench_folder() / "data");
    if (!db) stop(db.error());
    auto portal = std::make_shared<quorin::PortalState>();
    portal->installation_id = "bench-installation";
    portal->vendor_dir = bench_folder() / "maker";
    auto backend = quorin::make_backend_state("1.0.0", *db, portal, bench_folder() / "data");
    backend->services.maybe_run_automatic_backup = [](const auto&, const auto&, const auto&) {};
    auto business = quorin::create_business(**db, quorin::new_uuid(), kOwnerEmail, "Owner", "", "", "{}", 1, 1);
    if (!business) stop(business.error());
    quorin::Status bound = quorin::bind_device_owner(quorin::device_owner_record_path(*backend), "bench-installation",
                                                     kOwnerEmail);
    if (!bound) stop(bound.error());
    auto session = quorin::create_session(*backend, *business, std::nullopt);
    if (!session) stop(session.error());
    return SignedInBackend{backend, business->id};
  }();
  return signed_in;
}

// Stores the state and reads it once, so that no measured read is the first
// after a large write.
void store_state(int megabytes) {
  SignedInBackend& owner = signed_in();
  quorin::Status saved = quorin::save_workspace_state(*owner.backend->database, owner.business_id,
                                                     quorin::write_json(workspace_state(megabytes)));
  if (!saved) stop(saved.error());
  if (!quorin::get_business(*owner.backend->database, owner.business_id)) stop("the stored state cannot be read");
}

void store_read(benchmark::State& state) {
  store_state(static_cast<int>(state.range(0)));
  SignedInBackend& owner = signed_in();
  for (auto _ : state) {
    auto business = quorin::get_business(*owner.backend->database, owner.business_id);
    if (!business) state.SkipWithError(business.error().c_str());
    benchmark::DoNotOptimize(business);
  }
}

void dispatch_workspace(benchmark::State& state) {
  store_state(static_cast<int>(state.range(0)));
  SignedInBackend& owner = signed_in();
  for (auto _ : state) {
    quorin::ApiResult answer = quorin::dispatch_api(*owner.backend, "workspace", std::nullopt);
    if (!answer) state.SkipWithError(answer.error().c_str());
    benchmark::DoNotOptimize(answer);
  }
}

// Stores the two texts in turn, one store write per iteration.
void alternate_store_writes(benchmark::State& state, const std::string (&texts)[2]) {
  SignedInBackend& owner = signed_in();
  int variant = 0;
  for (auto _ : state) {
    variant = 1 - variant;
    quorin::Status saved = quorin::save_workspace_state(*owner.backend->database, owner.business_id, texts[variant]);
    if (!saved) state.SkipWithError(saved.error().c_str());
  }
}

void store_write(benchmark::State& state) {
  const std::string texts[] = {quorin::write_json(workspace_state(static_cast<int>(state.range(0)), 0)),
                               quorin::write_json(workspace_state(static_cast<int>(state.range(0)), 1))};
  alternate_store_writes(state, texts);
}

// The same, the text one order longer every other write: a value whose size
// changes is not overwritten in place, as every commit of an action's
// changes does.
void store_write_resized(benchmark::State& state) {
  const Json& base = workspace_state(static_cast<int>(state.range(0)));
  Json longer = base;
  longer["orders"].push_back(base["orders"][0]);
  const std::string texts[] = {quorin::write_json(base), quorin::write_json(longer)};
  alternate_store_writes(state, texts);
}

void dispatch_commit(benchmark::State& state) {
  store_state(static_cast<int>(state.range(0)));
  const Json bodies[] = {
      {{"state", workspace_state(static_cast<int>(state.range(0)), 0)}, {"result", {{"id", "order-1"}}}},
      {{"state", workspace_state(static_cast<int>(state.range(0)), 1)}, {"result", {{"id", "order-1"}}}}};
  SignedInBackend& owner = signed_in();
  int variant = 0;
  for (auto _ : state) {
    state.PauseTiming();
    variant = 1 - variant;
    Json request = bodies[variant];  // the command layer hands each call a body of its own
    state.ResumeTiming();
    quorin::ApiResult answer = quorin::dispatch_api(*owner.backend, "db/commit-state", std::move(request));
    if (!answer) state.SkipWithError(answer.error().c_str());
    benchmark::DoNotOptimize(answer);
  }
}

// The name of the view the workspace read hands out: {revision, view}.
Json current_view(quorin::BackendState& backend) {
  quorin::ApiResult workspace = quorin::dispatch_api(backend, "workspace", std::nullopt);
  if (!workspace) stop(workspace.error());
  return Json{{"revision", (*workspace)["revision"]}, {"view", (*workspace)["view"]}};
}

// One order replaced (alternating between two versions, so every commit
// changes the text) and a new one appended to `length` orders.
Json action_changes(const Json& orders, size_t length, int round) {
  constexpr size_t kReplaced = 17;
  Json replaced = orders[kReplaced];
  replaced["status"] = round % 2 == 0 ? "Completed" : "In Progress";
  Json added = orders[0];
  added["id"] = "added-" + std::to_string(round);
  Json segments = Json::array({Json::array({0, kReplaced}), Json{{"put", Json::array({replaced})}},
                               Json::array({kReplaced + 1, length}), Json{{"put", Json::array({added})}}});
  return Json{{"set", {{"orderSequence", round}}}, {"lists", {{"orders", segments}}}};
}

// `after_other_writer`: each commit follows a write of the whole state by
// another road, so the kept text is read from the store again.
void commit_changes(benchmark::State& state, bool after_other_writer) {
  const int megabytes = static_cast<int>(state.range(0));
  store_state(megabytes);
  const Json& orders = workspace_state(megabytes)["orders"];
  const std::string whole = quorin::write_json(workspace_state(megabytes));
  SignedInBackend& owner = signed_in();
  Json view = current_view(*owner.backend);
  size_t length = orders.size();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (after_other_writer) {
      if (!quorin::save_workspace_state(*owner.backend->database, owner.business_id, whole)) stop("write failed");
      view = current_view(*owner.backend);
      length = orders.size();
    }
    Json request = view;
    request["changes"] = action_changes(orders, length, ++round);
    request["result"] = {{"id", "order-1"}};
    state.ResumeTiming();
    quorin::ApiResult answer = quorin::dispatch_api(*owner.backend, "db/commit-changes", std::move(request));
    if (!answer) state.SkipWithError(answer.error().c_str());
    view = Json{{"revision", (*answer)["revision"]}, {"view", (*answer)["view"]}};
    ++length;
  }
}

void dispatch_commit_changes(benchmark::State& state) { commit_changes(state, false); }
void dispatch_commit_changes_after_other_writer(benchmark::State& state) { commit_changes(state, true); }

using quorin::bench::RatioReporter;

void print_ratios(const RatioReporter& reporter, const char* title, const char* baseline, const char* measured) {
  std::printf("\n%s\n", title);
  for (int megabytes : kSizesMegabytes) {
    const std::string suffix = "/" + std::to_string(megabytes) + "/real_time";
    const double base = reporter.time_of(baseline + suffix);
    const double time = reporter.time_of(measured + suffix);
    if (base <= 0 || time <= 0) continue;
    std::printf("  %2d MB: %.2fx\n", megabytes, time / base);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int megabytes : kSizesMegabytes) {
    benchmark::RegisterBenchmark("store_read", store_read)->Arg(megabytes)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("dispatch_workspace", dispatch_workspace)
        ->Arg(megabytes)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("store_write", store_write)->Arg(megabytes)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("store_write_resized", store_write_resized)
        ->Arg(megabytes)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("dispatch_commit", dispatch_commit)
        ->Arg(megabytes)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("dispatch_commit_changes", dispatch_commit_changes)
        ->Arg(megabytes)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("dispatch_commit_changes_after_other_writer",
                                 dispatch_commit_changes_after_other_writer)
        ->Arg(megabytes)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter, "\"workspace\" through the dispatcher, as a ratio to reading the account from the store:",
               "store_read", "dispatch_workspace");
  print_ratios(reporter, "\"db/commit-state\" through the dispatcher, as a ratio to writing the state to the store:",
               "store_write", "dispatch_commit");
  print_ratios(reporter, "\"db/commit-changes\" (one order replaced, one appended), as a ratio to writing the state:",
               "store_write", "dispatch_commit_changes");
  print_ratios(reporter, "\"db/commit-changes\" as a ratio to writing a state whose size changes:",
               "store_write_resized", "dispatch_commit_changes");
  print_ratios(reporter, "\"db/commit-changes\" as a ratio to \"db/commit-state\" of the same state:",
               "dispatch_commit", "dispatch_commit_changes");
  print_ratios(reporter, "\"db/commit-changes\" after another writer (the text read again), as a ratio to writing:",
               "store_write", "dispatch_commit_changes_after_other_writer");
  benchmark::Shutdown();
  std::filesystem::remove_all(bench_folder());
  return 0;
}
