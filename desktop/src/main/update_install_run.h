#pragma once
// The update install that runs, if any: one at a time, and stopped when the
// owner signs out or the program ends, so that no installer starts for
// nobody and a partial package's private folder goes with it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

inline constexpr const char* kUpdateAlreadyRunningMessage = "An update is already being installed.";
// How long a sign-out or the ending program waits for an install it stopped.
inline constexpr std::chrono::seconds kInstallStopWait{10};

// `running`, `cancel` and `working` change only under `mutex`, so that a
// claim, a cancel and a stop each see the others whole; the flags are atomic
// for the readers that look without the lock.
struct UpdateInstallRun {
  std::mutex mutex;
  // Claimed by the install that runs; kept once its installer has started,
  // for the program is ending then.
  std::atomic<bool> running{false};
  // Asked by "updates/cancel", a sign-out and the program's end; the install
  // stops at its next look.
  std::atomic<bool> cancel{false};
  // True while the install's body runs; `settled` is told when it has
  // returned.
  bool working = false;
  std::condition_variable settled;
};

// Claims the one install for a new run: false while another runs. Any
// earlier cancel is cleared in the same step, so a cancel that comes once the
// install shows as running always reaches it.
bool claim_update_install(UpdateInstallRun& run);

// Runs `install` on the claim just taken. The claim ends with it unless its
// answer is {installed: true}.
Result<Json> run_claimed_install(UpdateInstallRun& run, const std::function<Result<Json>()>& install);

// Claims the install and runs `install`; while another runs it is refused
// with "An update is already being installed.".
Result<Json> run_install_alone(UpdateInstallRun& run, const std::function<Result<Json>()>& install);

// Asks the install that runs, if any, to stop. True when one runs.
bool cancel_update_install(UpdateInstallRun& run);

// Asks the install that runs, if any, to stop and waits up to `limit` for
// its body to return. True when none runs any more.
bool stop_update_install(UpdateInstallRun& run, std::chrono::milliseconds limit);

}  // namespace quorin
