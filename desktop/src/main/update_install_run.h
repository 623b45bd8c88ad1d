#pragma once
// The update install that runs, if any: one at a time, and stopped when the
// program ends, so that a partial package's private folder goes with it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

inline constexpr const char* kUpdateAlreadyRunningMessage = "An update is already being installed.";
// How long the ending program waits for an install it stopped.
inline constexpr std::chrono::seconds kInstallStopWait{10};

struct UpdateInstallRun {
  // Claimed by the install that runs; kept once its installer has started,
  // for the program is ending then.
  std::atomic<bool> running{false};
  // Asked by "updates/cancel" and by the program's end; the install stops at
  // its next look.
  std::atomic<bool> cancel{false};
  // True, under `mutex`, while the install's body runs; `settled` is told
  // when it has returned.
  std::mutex mutex;
  std::condition_variable settled;
  bool working = false;
};

// Runs `install` as the only install: while another runs it is refused with
// "An update is already being installed.". The claim ends with it unless its
// answer is {installed: true}.
Result<Json> run_install_alone(UpdateInstallRun& run, const std::function<Result<Json>()>& install);

// Asks the install that runs, if any, to stop and waits up to `limit` for
// its body to return. True when none runs any more.
bool stop_update_install(UpdateInstallRun& run, std::chrono::milliseconds limit);

}  // namespace quorin
