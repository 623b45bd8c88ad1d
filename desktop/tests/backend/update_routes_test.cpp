// The last step of an update install: the program ends for the installer only
// when nothing unsaved is held, no save is under way and the install was not
// cancelled by then; a last step the event loop never runs fails the install.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "backend/backend_fixture.h"
#include "main/route_updates.h"
#include "support/files.h"

namespace quorin::testing {
namespace {

using namespace std::chrono_literals;

TEST_F(BackendTest, TheLastStepOfAnInstallStartsNothingOverUnsavedWorkOrACancel) {
  const std::filesystem::path marker = data_folder_ / "installer-ran";
  const std::filesystem::path installer = data_folder_ / "installer.sh";
  write_file(installer, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
  ASSERT_EQ(::chmod(installer.c_str(), 0700), 0);

  struct Case {
    const char* name;
    std::shared_ptr<std::atomic<bool>> flag;  // raised before the step; none: nothing held
    bool save_under_way;                      // a save dialog open, or its file being written
    bool cancelled;
    const char* message;  // empty: the installer starts and the program ends
  };
  const Case cases[] = {
      {"an unsaved request", backend_->request_draft, false, false, "Save your work before installing an update."},
      {"an unsaved settings draft", backend_->settings_draft, false, false,
       "Save your work before installing an update."},
      {"a save under way", nullptr, true, false, "Save your work before installing an update."},
      {"a cancel", nullptr, false, true, "The update download was cancelled."},
      {"nothing held", nullptr, false, false, ""},
  };
  for (const Case& c : cases) {
    if (c.flag) c.flag->store(true);
    std::optional<SaveUnderWay> save;
    if (c.save_under_way) save.emplace(backend_);
    backend_->update_install->cancel.store(c.cancelled);
    int ended = 0;
    Status step = start_installer_and_end(*backend_, installer, [&] { ++ended; });
    if (*c.message) {
      ASSERT_FALSE(step.ok()) << c.name;
      EXPECT_EQ(step.error(), c.message) << c.name;
      EXPECT_EQ(ended, 0) << c.name;
    } else {
      ASSERT_TRUE(step.ok()) << c.name << ": " << step.error();
      EXPECT_EQ(ended, 1);
    }
    if (c.flag) c.flag->store(false);
  }
  for (int wait = 0; wait < 500 && !std::filesystem::exists(marker); ++wait) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(std::filesystem::exists(marker)) << "the installer never ran";
}

TEST(InstallerOnMainThread, TheLastStepFailsWhenTheEventLoopRefusesOrDropsIt) {
  struct Case {
    const char* name;
    MainThreadPoster post;
    bool runs;
  };
  const Case cases[] = {
      {"the loop has ended", [](std::function<void()>) { return false; }, false},
      {"the loop ends with the step queued",
       [](std::function<void()> task) {
         std::function<void()> dropped = std::move(task);
         return true;
       },
       false},
      {"the loop runs it",
       [](std::function<void()> task) {
         task();
         return true;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool ran = false;
    Status step = start_installer_on_main_thread(c.post, [&ran]() -> Status {
      ran = true;
      return fail("Unable to start the update installer: Permission denied");
    });
    ASSERT_FALSE(step.ok());
    EXPECT_EQ(ran, c.runs);
    EXPECT_EQ(step.error(), c.runs ? "Unable to start the update installer: Permission denied"
                                   : "Unable to start the update installer: the program is closing.");
  }
}

}  // namespace
}  // namespace quorin::testing
