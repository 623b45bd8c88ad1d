// The api_call command: answers come from the pool for blocking work, calls
// overlap and each gets its own answer, "updates/install" passes the owner
// and unsaved-work checks first, runs one at a time and is stopped by a
// sign-out, even one that comes between its check and its claim, and "login"
// answers as its route does.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "backend/backend_fixture.h"
#include "db/database.h"
#include "main/api_call.h"
#include "main/owner_session.h"
#include "main/update_install_run.h"

namespace quorin::testing {
namespace {

using namespace std::chrono_literals;

// Starts one call; the future holds its answer.
std::future<Result<Json>> start_call(const std::shared_ptr<BackendState>& backend, const std::string& path,
                                     std::optional<Json> body, UpdateInstaller installer = nullptr) {
  auto answer = std::make_shared<std::promise<Result<Json>>>();
  std::future<Result<Json>> future = answer->get_future();
  IpcResponder responder([answer](Result<Json> result) { answer->set_value(std::move(result)); });
  api_call(backend, path, std::move(body), responder, std::move(installer));
  return future;
}

Result<Json> wait_for(std::future<Result<Json>>& future) {
  if (future.wait_for(20s) != std::future_status::ready) return fail("no answer");
  return future.get();
}

class ApiCallTest : public BackendTest {
 protected:
  UpdateInstaller counting_installer() {
    return [this](const BackendState&) -> Result<Json> {
      ++installs_;
      return Json{{"installed", false}};
    };
  }
  std::atomic<int> installs_{0};
};

TEST_F(ApiCallTest, EightOverlappingCallsEachGetTheirOwnAnswer) {
  Business owner = sign_in_owner();
  // Every commit waits in its backup check until all eight commits are
  // there: they can only all finish when they run at the same time. The
  // meeting place is shared with the tasks, which may outlive a failed test.
  constexpr int kCallers = 8;
  struct Meeting {
    std::mutex lock;
    std::condition_variable arrived;
    int waiting = 0;
    bool all_met = true;
  };
  auto meeting = std::make_shared<Meeting>();
  backend_->services.maybe_run_automatic_backup = [meeting](const std::filesystem::path&, const std::string&,
                                                            const BackupStateSource&) {
    std::unique_lock hold(meeting->lock);
    ++meeting->waiting;
    meeting->arrived.notify_all();
    if (!meeting->arrived.wait_for(hold, 10s, [&] { return meeting->waiting == kCallers; })) meeting->all_met = false;
  };

  std::vector<std::future<Result<Json>>> commits;
  for (int caller = 0; caller < kCallers; ++caller) {
    Json state = {{"settings", {{"name", "Acme"}}}, {"caller", caller}, {"orders", Json::array({Json{{"caller", caller}}})}};
    commits.push_back(start_call(backend_, "db/commit-state", Json{{"state", state}, {"result", {{"caller", caller}}}}));
  }
  std::vector<std::future<Result<Json>>> others;
  for (int caller = 0; caller < kCallers; ++caller) {
    others.push_back(start_call(backend_, "/elsewhere-" + std::to_string(caller) + "?q", std::nullopt));
  }

  for (int caller = 0; caller < kCallers; ++caller) {
    Result<Json> answer = wait_for(commits[caller]);
    Result<Json> other = wait_for(others[caller]);
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ((*answer)["result"], (Json{{"caller", caller}}));
    EXPECT_EQ((*answer)["workspace"]["id"], owner.id);
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error(), "Unknown endpoint: elsewhere-" + std::to_string(caller));
  }
  EXPECT_TRUE(meeting->all_met) << "the commits did not overlap";
  // One of the commits is stored whole; none is a mixture.
  Json stored = Json::parse(stored_state(owner.id));
  EXPECT_EQ(stored["orders"], Json::array({Json{{"caller", stored["caller"]}}}));
}

TEST_F(ApiCallTest, SignsInAsTheLoginRouteDoes) {
  sign_in_owner();
  ASSERT_TRUE(call("master-password", Json{{"password", "master-pass-1"}, {"confirm", "master-pass-1"}}));
  const std::optional<Json> bodies[] = {
      Json{{"email", kOwnerEmail}, {"password", "master-pass-1"}},
      Json{{"email", kOwnerEmail}, {"password", "wrong-password"}},
      Json(nullptr),
      std::nullopt,
  };
  for (const std::optional<Json>& body : bodies) {
    ASSERT_TRUE(call("logout"));
    Result<Json> routed = call("login", body);
    ASSERT_TRUE(call("logout"));
    auto future = start_call(backend_, "/login", body);
    Result<Json> called = wait_for(future);
    ASSERT_EQ(called.ok(), routed.ok()) << (body ? body->dump() : "no body");
    if (routed) {
      EXPECT_EQ(*called, *routed);
    } else {
      EXPECT_EQ(called.error(), routed.error());
    }
  }
}

TEST_F(ApiCallTest, ReadsAndCommitsInterleaveWithoutMixingAnswers) {
  sign_in_owner();
  std::vector<std::future<Result<Json>>> calls;
  for (int round = 0; round < 8; ++round) {
    calls.push_back(start_call(backend_, "db/commit-state", Json{{"state", {{"round", round}}}, {"result", round}}));
    calls.push_back(start_call(backend_, "workspace", std::nullopt));
    calls.push_back(start_call(backend_, "request-draft", Json{{"dirty", round}}));
  }
  for (int round = 0; round < 8; ++round) {
    Result<Json> commit = wait_for(calls[round * 3]);
    ASSERT_TRUE(commit.ok()) << commit.error();
    EXPECT_EQ((*commit)["result"], round);
    // The workspace is read back after the store, so a commit that ran in
    // between may show; it is always one whole committed state.
    EXPECT_TRUE((*commit)["workspace"]["state"]["round"].is_number_integer());
    Result<Json> read = wait_for(calls[round * 3 + 1]);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE((*read)["state"].is_object());
    Result<Json> draft = wait_for(calls[round * 3 + 2]);
    ASSERT_FALSE(draft.ok());
    EXPECT_EQ(draft.error(), "Invalid request draft state");
  }
}

TEST_F(ApiCallTest, InstallChecksTheOwnerBeforeTheDraftFlag) {
  backend_->request_draft->store(true);
  Result<Json> answer = [&] {
    auto future = start_call(backend_, "updates/install", std::nullopt, counting_installer());
    return wait_for(future);
  }();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Please sign in");
  EXPECT_EQ(installs_, 0);
}

TEST_F(ApiCallTest, InstallIsRefusedWhileARequestOrTheSettingsHoldUnsavedWorkOrASaveIsUnderWay) {
  sign_in_owner();
  struct Case {
    const char* name;
    std::shared_ptr<std::atomic<bool>> flag;  // raised; none: a save under way instead
  };
  const Case cases[] = {{"a request", backend_->request_draft},
                        {"the settings", backend_->settings_draft},
                        {"a save dialog open", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SaveUnderWay> save;
    if (c.flag) {
      c.flag->store(true);
    } else {
      save.emplace(backend_);
    }
    auto future = start_call(backend_, "updates/install", Json{{"ignored", true}}, counting_installer());
    Result<Json> answer = wait_for(future);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "Save your work before installing an update.");
    if (c.flag) c.flag->store(false);
  }
  EXPECT_EQ(installs_, 0);
  EXPECT_FALSE(backend_->update_install->running.load());
}

TEST_F(ApiCallTest, OneInstallRunsAtATimeAndCanBeCancelledWhileItRuns) {
  sign_in_owner();
  EXPECT_EQ(*call("updates/cancel"), (Json{{"cancelled", false}}));
  EXPECT_FALSE(backend_->update_install->cancel.load()) << "nothing runs to be cancelled";

  // The first install waits inside the installer until the test lets it end.
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  std::atomic<bool> saw_cancel{false};
  auto first = start_call(backend_, "updates/install", std::nullopt, [&, released](const BackendState& state) -> Result<Json> {
    ++installs_;
    released.wait();
    saw_cancel = state.update_install->cancel.load();
    return fail("The update download was cancelled.");
  });
  for (int wait = 0; wait < 1000 && installs_ == 0; ++wait) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(installs_, 1);

  auto second = start_call(backend_, "updates/install", std::nullopt, counting_installer());
  Result<Json> refused = wait_for(second);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "An update is already being installed.");
  EXPECT_EQ(*call("updates/cancel"), (Json{{"cancelled", true}}));
  release->set_value();
  EXPECT_EQ(wait_for(first).error(), "The update download was cancelled.");
  EXPECT_TRUE(saw_cancel);

  // Once it has ended the next one runs, not cancelled beforehand.
  auto third = start_call(backend_, "updates/install", std::nullopt, [&](const BackendState& state) -> Result<Json> {
    ++installs_;
    saw_cancel = state.update_install->cancel.load();
    return Json{{"installed", true}};
  });
  ASSERT_TRUE(wait_for(third).ok());
  EXPECT_FALSE(saw_cancel);
  // One whose installer started ends the program: nothing else starts meanwhile.
  auto fourth = start_call(backend_, "updates/install", std::nullopt, counting_installer());
  EXPECT_EQ(wait_for(fourth).error(), "An update is already being installed.");
  EXPECT_EQ(installs_, 2);
}

TEST_F(ApiCallTest, ASignOutStopsARunningInstallAndWaitsUntilItHasEnded) {
  sign_in_owner();
  auto begun = std::make_shared<std::promise<void>>();
  auto package_removed = std::make_shared<std::atomic<bool>>(false);
  auto install = start_call(backend_, "updates/install", std::nullopt,
                            [begun, package_removed](const BackendState& state) -> Result<Json> {
                              begun->set_value();
                              // As the download's watch does; its package goes as it stops.
                              while (!state.update_install->cancel.load()) std::this_thread::yield();
                              *package_removed = true;
                              return fail("The update download was cancelled.");
                            });
  ASSERT_EQ(begun->get_future().wait_for(20s), std::future_status::ready);

  EXPECT_EQ(*call("logout"), (Json{{"ok", true}}));
  EXPECT_TRUE(package_removed->load()) << "the owner was gone before the install had stopped";
  // Whatever the sign-out did, the install ends here.
  (void)cancel_update_install(*backend_->update_install);
  EXPECT_EQ(wait_for(install).error(), "The update download was cancelled.");
  EXPECT_FALSE(backend_->update_install->running.load());
}

// A sign-out that falls between the owner's check and the install's claim:
// nothing is installed for nobody, whichever of the sign-out's steps comes
// after the check.
TEST_F(ApiCallTest, ASignOutBetweenTheOwnerCheckAndTheClaimStartsNoInstall) {
  const auto owner_check = [this]() -> Status {
    Result<SignedInSession> owner = require_owner_session(*backend_);
    if (!owner) return owner.failure();
    return {};
  };
  const auto counted_install = [this]() -> Result<Json> {
    ++installs_;
    return Json{{"installed", true}};
  };

  // The whole sign-out comes once the check has passed.
  const Business owner = sign_in_owner();
  Result<Json> answer = run_install_after_check(
      *backend_->update_install,
      [&]() -> Status {
        Status checked = owner_check();
        EXPECT_EQ(*call("logout"), (Json{{"ok", true}}));
        return checked;
      },
      counted_install);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "The update download was cancelled.");

  // The sign-out has stopped installs already when the check begins, and its
  // sessions go only once the check has passed: the store's lock holds it
  // between the two.
  ASSERT_TRUE(create_session(*backend_, owner, std::nullopt).ok());
  UpdateInstallRun& run = *backend_->update_install;
  std::unique_lock store(backend_->database->lock);
  const uint64_t stops_before = update_install_stops(run);
  std::thread sign_out([this] { EXPECT_EQ(*call("logout"), (Json{{"ok", true}})); });
  while (update_install_stops(run) == stops_before) std::this_thread::yield();
  answer = run_install_after_check(
      run,
      [&]() -> Status {
        // Passed while the sessions are there; the sign-out then ends.
        store.unlock();
        sign_out.join();
        return {};
      },
      counted_install);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "The update download was cancelled.");

  EXPECT_EQ(installs_, 0);
  EXPECT_FALSE(run.running.load());
  EXPECT_EQ(require_owner_session(*backend_).error(), "Please sign in");
}

TEST_F(ApiCallTest, InstallRunsForTheOwnerWithNothingUnsaved) {
  sign_in_owner();
  auto future = start_call(backend_, "updates/install", Json{{"ignored", true}}, counting_installer());
  Result<Json> answer = wait_for(future);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, (Json{{"installed", false}}));
  EXPECT_EQ(installs_, 1);
}

TEST_F(ApiCallTest, InstallPathIsServedOnlyWhenWrittenExactly) {
  sign_in_owner();
  for (const char* path : {"/updates/install", "updates/install?now", "Updates/install"}) {
    auto future = start_call(backend_, path, std::nullopt, counting_installer());
    Result<Json> answer = wait_for(future);
    ASSERT_FALSE(answer.ok()) << path;
    EXPECT_TRUE(answer.error().starts_with("Unknown endpoint: ")) << answer.error();
  }
  EXPECT_EQ(installs_, 0);
}

TEST_F(ApiCallTest, ATaskThatFailsAbnormallyIsDescribedAndOthersGoOn) {
  sign_in_owner();
  auto failing = start_call(backend_, "updates/install", std::nullopt,
                            [](const BackendState&) -> Result<Json> { throw std::runtime_error("installer broke"); });
  Result<Json> answer = wait_for(failing);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "The api_call task failed: installer broke");

  auto after = start_call(backend_, "workspace", std::nullopt);
  EXPECT_TRUE(wait_for(after).ok());
}

}  // namespace
}  // namespace quorin::testing
