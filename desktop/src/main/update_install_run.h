#pragma once
// The update install that runs, if any: one at a time, and stopped when the
// owner signs out or the program ends, so that no installer starts for
// nobody and a partial package's private folder goes with it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

inline constexpr const char* kUpdateAlreadyRunningMessage = "An update is already being installed.";
// How long a sign-out or the ending program waits for an install it stopped.
inline constexpr std::chrono::seconds kInstallStopWait{10};

// `running`, `cancel`, `working` and `stops` change only under `mutex`, so
// that a claim, a cancel and a stop each see the others whole; the flags are
// atomic for the readers that look without the lock.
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
  // How many stops have been asked for: an install whose caller was checked
  // before the latest is refused.
  uint64_t stops = 0;
};

// How many stops have been asked for so far: read before the caller of an
// install is checked.
uint64_t update_install_stops(UpdateInstallRun& run);

// Claims the one install for a new run whose caller was checked once
// `stops_seen` stops had been asked for. Refused with "An update is already
// being installed." while another runs, and with "The update download was
// cancelled." when a stop has come since, as an install that ran then would
// have been. Any earlier cancel is cleared in the same step, so a cancel that
// comes once the install shows as running always reaches it.
Status claim_update_install(UpdateInstallRun& run, uint64_t stops_seen);

// Runs `install` on the claim just taken. The claim ends with it unless its
// answer is {installed: true}.
Result<Json> run_claimed_install(UpdateInstallRun& run, const std::function<Result<Json>()>& install);

// Checks the caller with `check` (its failure is the answer), then claims the
// install and runs `install`. The check and the claim are one step against a
// stop: a sign-out or the program's end asked for once the check has begun
// refuses the claim, or stops the install if it came after the claim.
Result<Json> run_install_after_check(UpdateInstallRun& run, const std::function<Status()>& check,
                                     const std::function<Result<Json>()>& install);

// Asks the install that runs, if any, to stop. True when one runs.
bool cancel_update_install(UpdateInstallRun& run);

// Asks the install that runs, if any, to stop, refuses every install whose
// caller was checked before now, and waits up to `limit` for the running
// install's body to return. True when none runs any more.
bool stop_update_install(UpdateInstallRun& run, std::chrono::milliseconds limit);

}  // namespace quorin
