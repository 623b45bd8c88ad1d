#include "main/update_install_run.h"

namespace quorin {
namespace {

void set_working(UpdateInstallRun& run, bool working) {
  {
    std::lock_guard lock(run.mutex);
    run.working = working;
  }
  if (!working) run.settled.notify_all();
}

}  // namespace

Result<Json> run_install_alone(UpdateInstallRun& run, const std::function<Result<Json>()>& install) {
  if (run.running.exchange(true)) return fail(kUpdateAlreadyRunningMessage);
  run.cancel.store(false);
  set_working(run, true);
  // Ends the claim and the body's run however the body leaves, a throw too.
  struct BodyEnd {
    UpdateInstallRun& run;
    bool installer_started = false;
    ~BodyEnd() {
      if (!installer_started) run.running.store(false);
      set_working(run, false);
    }
  } body_end{run};
  Result<Json> answer = install();
  body_end.installer_started = answer.ok() && answer->is_object() && answer->value("installed", false);
  return answer;
}

bool stop_update_install(UpdateInstallRun& run, std::chrono::milliseconds limit) {
  std::unique_lock lock(run.mutex);
  if (!run.working) return true;
  run.cancel.store(true);
  return run.settled.wait_for(lock, limit, [&run] { return !run.working; });
}

}  // namespace quorin
