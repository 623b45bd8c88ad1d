// The program's end stops an update install that is still downloading and
// waits for it, so that its partial package is removed; an install whose
// installer started, or none at all, does not hold the end up; a cancel told
// as taken is never lost.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "main/update_install_run.h"

namespace quorin::testing {
namespace {

using namespace std::chrono_literals;

TEST(UpdateInstallRunTest, TheEndStopsADownloadAndWaitsUntilItsBodyHasReturned) {
  UpdateInstallRun run;
  std::promise<void> begun;
  std::atomic<bool> package_removed{false};
  // The body looks for a cancel as the download's watch does, then cleans up.
  std::thread install([&] {
    (void)run_install_after_check(run, [] { return Status(); }, [&]() -> Result<Json> {
      begun.set_value();
      while (!run.cancel.load()) std::this_thread::yield();
      package_removed = true;
      return fail("The update download was cancelled.");
    });
  });
  begun.get_future().wait();

  EXPECT_TRUE(stop_update_install(run, 60s));
  EXPECT_TRUE(package_removed.load()) << "the end came before the partial package went";
  EXPECT_FALSE(run.running.load());
  install.join();
}

TEST(UpdateInstallRunTest, ACancelThatComesOnceTheInstallIsClaimedReachesIt) {
  UpdateInstallRun run;
  EXPECT_FALSE(cancel_update_install(run)) << "nothing runs to be cancelled";
  run.cancel.store(true);  // as an earlier install's cancel leaves it
  ASSERT_TRUE(claim_update_install(run, update_install_stops(run)).ok());
  EXPECT_FALSE(run.cancel.load()) << "an earlier install's cancel carried over";
  EXPECT_EQ(claim_update_install(run, update_install_stops(run)).error(), "An update is already being installed.")
      << "claimed twice";

  // The owner presses Cancel the moment the install shows as running, before
  // its body has begun.
  ASSERT_TRUE(cancel_update_install(run));
  bool seen = false;
  (void)run_claimed_install(run, [&]() -> Result<Json> {
    seen = run.cancel.load();
    return fail("The update download was cancelled.");
  });
  EXPECT_TRUE(seen) << "a cancel told as taken was lost";
  EXPECT_FALSE(run.running.load());
}

TEST(UpdateInstallRunTest, NothingWaitsWhenNoDownloadRuns) {
  struct Case {
    const char* name;
    Result<Json> answer;
    bool claim_kept;
  };
  const Case cases[] = {
      {"nothing offered", Json{{"installed", false}}, false},
      {"failed", fail("The update package is too large to download."), false},
      {"installer started", Json{{"installed", true}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateInstallRun run;
    (void)run_install_after_check(run, [] { return Status(); }, [&] { return c.answer; });
    EXPECT_EQ(run.running.load(), c.claim_kept);
    // A limit of none: a wait would fail.
    EXPECT_TRUE(stop_update_install(run, 0ms));
    EXPECT_FALSE(run.cancel.load()) << "nothing ran to be stopped";
  }
}

TEST(UpdateInstallRunTest, ABodyThatThrowsEndsItsClaim) {
  UpdateInstallRun run;
  EXPECT_THROW((void)run_install_after_check(
                   run, [] { return Status(); }, []() -> Result<Json> { throw std::runtime_error("broken"); }),
               std::runtime_error);
  EXPECT_FALSE(run.running.load());
  EXPECT_TRUE(stop_update_install(run, 0ms));
}

}  // namespace
}  // namespace quorin::testing
