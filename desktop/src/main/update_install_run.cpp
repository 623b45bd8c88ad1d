/*
 * Lets one update install run at a time while other threads cancel it or wait for its end. A run
 * reads the stop count, checks its caller, claims the slot and then runs the body; a stop raises
 * the count, so a claim holding an older count is refused. The mutex covers these short steps but
 * is not held during the check or the body.
 */
#include "main/update_install_run.h"

#include "updater/update_check.h"

namespace quorin {

uint64_t update_install_stops(UpdateInstallRun& run) {
  std::lock_guard lock(run.mutex);
  return run.stops;
}

Status claim_update_install(UpdateInstallRun& run, uint64_t stops_seen) {
  std::lock_guard lock(run.mutex);
  if (run.running.load()) return fail(kUpdateAlreadyRunningMessage);
  if (run.stops != stops_seen) return fail(kUpdateCancelledMessage);
  run.running.store(true);
  run.cancel.store(false);
  run.working = true;
  return {};
}

Result<Json> run_claimed_install(UpdateInstallRun& run, const std::function<Result<Json>()>& install) {
  // Ends the claim and the body's run however the body leaves, a throw too.
  struct BodyEnd {
    UpdateInstallRun& run;
    bool installer_started = false;
    ~BodyEnd() {
      {
        std::lock_guard lock(run.mutex);
        if (!installer_started) run.running.store(false);
        run.working = false;
      }
      run.settled.notify_all();
    }
  } body_end{run};
  Result<Json> answer = install();
  body_end.installer_started = answer.ok() && answer->is_object() && answer->value("installed", false);
  return answer;
}

Result<Json> run_install_after_check(UpdateInstallRun& run, const std::function<Status()>& check,
                                     const std::function<Result<Json>()>& install) {
  // Read before the check: if it is 3 here and a stop makes it 4 meanwhile, the claim fails.
  const uint64_t stops_seen = update_install_stops(run);
  if (Status checked = check(); !checked) return checked.failure();
  if (Status claimed = claim_update_install(run, stops_seen); !claimed) return claimed.failure();
  return run_claimed_install(run, install);
}

bool cancel_update_install(UpdateInstallRun& run) {
  std::lock_guard lock(run.mutex);
  if (!run.running.load()) return false;
  run.cancel.store(true);
  return true;
}

bool stop_update_install(UpdateInstallRun& run, std::chrono::milliseconds limit) {
  std::unique_lock lock(run.mutex);
  ++run.stops;
  // Also the path after an installer has started: `running` stays set, but there is no body to
  // wait for.
  if (!run.working) return true;
  run.cancel.store(true);
  return run.settled.wait_for(lock, limit, [&run] { return !run.working; });
}

}  // namespace quorin
