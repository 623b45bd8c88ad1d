#include "main/automatic_backups.h"

#include "backups/automatic_backup.h"
#include "base/program_threads.h"

namespace quorin {

Status start_automatic_backup_thread(std::shared_ptr<BackendState> backend) {
  BackupScheduler scheduler;
  scheduler.db = backend->database;
  scheduler.data_folder = *backend->data_folder;
  // The thread copies the id under the lock and lets it go at once; a lock
  // whose holder failed skips the turn.
  scheduler.signed_in_business = [backend]() -> std::optional<std::string> {
    auto signed_in = backend->signed_in_business.lock();
    if (!signed_in) return std::nullopt;
    return **signed_in;
  };
  if (!program_threads().start("quorin-backups", [scheduler] { backup_scheduler_thread(scheduler); })) {
    return fail("Unable to start the automatic backups");
  }
  return {};
}

}  // namespace quorin
