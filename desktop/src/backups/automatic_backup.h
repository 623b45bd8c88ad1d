#pragma once
// Automatic backups: one rule decides whether the signed-in business is due for
// a copy, asked by the automatic-backup thread every minute, by the
// interface's timer and after every stored change.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/json.h"
#include "db/store.h"

namespace quorin {

inline constexpr std::chrono::seconds kAutomaticBackupInterval{60};
// How long a failed automatic copy waits before the next try.
inline constexpr int64_t kFailedBackupRetryMillis = 60'000;

// The state a due copy is made of, read only when a copy is due (most checks
// find none due, and a state may be tens of megabytes); none when it cannot
// be read, and then nothing is copied.
using BackupStateSource = std::function<std::optional<Json>()>;

// Runs an "automatic" backup when the policy is enabled and a copy is due: no
// successful copy yet, `frequencyHours` hours since the last one, or a last
// save that lies in the future (a clock that was set back); but not within a
// minute of a failed attempt. Gives true when a copy was written. Never
// reports a message: a failed run leaves it in the policy's lastError.
bool maybe_run_automatic_backup(const std::filesystem::path& data_folder, const std::string& business_id,
                                const BackupStateSource& state, const Clock& clock);

// Reads the business's stored state and applies the rule to it; every failure
// is ignored. The backend calls it right after it has stored a new state.
void check_automatic_backup(Database& db, const std::filesystem::path& data_folder, const std::string& business_id,
                            const Clock& clock);

// What the automatic-backup thread works with.
struct BackupScheduler {
  std::shared_ptr<Database> db;
  std::filesystem::path data_folder;
  // The signed-in business id, or none (also when its lock is unavailable).
  std::function<std::optional<std::string>()> signed_in_business;
  Clock clock = system_clock();
};

// One turn of the thread: the signed-in business, if any, read from the
// store, its state parsed and the rule applied.
void automatic_backup_turn(const BackupScheduler& scheduler);

// The thread's body: a turn every 60 seconds, until the program's end.
void backup_scheduler_thread(BackupScheduler scheduler);

}  // namespace quorin
