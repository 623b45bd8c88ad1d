#include "main/automatic_backups.h"

#include <system_error>
#include <thread>

#include "backups/automatic_backup.h"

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
  try {
    std::thread(backup_scheduler_thread, std::move(scheduler)).detach();
  } catch (const std::system_error& error) {
    return fail(std::string("Unable to start the automatic backups: ") + error.what());
  }
  return {};
}

}  // namespace quorin
