/*
 * Decides whether a business's backup is due and, if so, runs it. The scheduler thread asks for
 * the signed-in business once per interval and hands its id down with a reader that loads the
 * state only when called. The decision and the run share one hold of the business's policy lock,
 * so no other holder can change the policy between them.
 */
#include "backups/automatic_backup.h"

#include <mutex>

#include "backups/backup_policy.h"
#include "backups/backup_run.h"
#include "backups/backup_time.h"
#include "backups/workspace_id.h"
#include "base/program_threads.h"
#include "db/store.h"

namespace quorin {
namespace {

bool is_due(const BackupPolicy& policy, const Rfc3339Time& now) {
  if (!policy.enabled) return false;
  if (policy.last_saved_at) {
    // A saved time that does not parse, or lies after now, is passed over as if missing. With 24
    // hours and a save at 10:00, 09:59 the next day is too early and 10:00 is due.
    if (auto saved = parse_rfc3339(*policy.last_saved_at); saved && !now.before(*saved)) {
      auto due = add_hours(*saved, policy.frequency_hours);
      if (!due || now.before(*due)) return false;
    }
  }
  if (!policy.last_error.empty() && policy.last_attempt_at) {
    if (auto attempt = parse_rfc3339(*policy.last_attempt_at); attempt && !now.before(*attempt)) {
      Rfc3339Time retry = *attempt;
      retry.seconds += kFailedBackupRetryMillis / 1000;
      if (now.before(retry)) return false;
    }
  }
  return true;
}

}  // namespace

bool maybe_run_automatic_backup(const std::filesystem::path& data_folder, const std::string& business_id,
                                const BackupStateSource& state, const Clock& clock) {
  if (!check_workspace_id(business_id)) return false;
  // Held through state() and the run, so a state source must not call update_backup_policy for
  // this business: it would lock the same mutex again.
  std::lock_guard guard(backup_policy_lock(data_folder, business_id));
  auto policy = load_backup_policy(data_folder, business_id);
  if (!policy || !is_due(*policy, time_from_epoch_millis(clock()))) return false;
  std::optional<Json> copied = state();
  if (!copied) return false;
  return run_backup_locked(data_folder, business_id, std::move(*copied), kAutomaticBackup, clock).ok();
}

void check_automatic_backup(Database& db, const std::filesystem::path& data_folder, const std::string& business_id,
                            const Clock& clock) {
  auto read_state = [&]() -> std::optional<Json> {
    auto business = get_business(db, business_id);
    // The first test catches a failed read, the second a business that is not stored.
    if (!business || !business->has_value()) return std::nullopt;
    auto state = parse_stored_state((*business)->state);
    if (!state) return std::nullopt;
    return std::move(*state);
  };
  (void)maybe_run_automatic_backup(data_folder, business_id, read_state, clock);
}

void automatic_backup_turn(const BackupScheduler& scheduler) {
  std::optional<std::string> business_id = scheduler.signed_in_business();
  if (!business_id) return;
  check_automatic_backup(*scheduler.db, scheduler.data_folder, *business_id, scheduler.clock);
}

void backup_scheduler_thread(BackupScheduler scheduler) {
  while (!program_threads().wait_for_end(kAutomaticBackupInterval)) {
    try {
      automatic_backup_turn(scheduler);
    } catch (...) {
      // A failed turn ends that turn, never the thread.
    }
  }
}

}  // namespace quorin
