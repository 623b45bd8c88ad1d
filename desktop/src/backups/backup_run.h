#pragma once
// A backup run: one copy of the business's workspace into its backup folder,
// the pruning of older copies down to the policy's `keep`, and the outcome
// recorded in the policy.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/json.h"
#include "backups/backup_policy.h"
#include "base/result.h"

namespace quorin {

inline constexpr const char* kManualBackup = "manual";
inline constexpr const char* kAutomaticBackup = "automatic";
inline constexpr const char* kBeforeRestoreBackup = "before-restore";

// "No backup was written: a restore would refuse this workspace (<reason>).",
// for a state whose copy no restore would take (check_restorable,
// backups/copy_envelope.h).
std::string unrestorable_backup_message(std::string_view reason);

// Writes a copy of the state (pass it by move when it is not needed
// afterwards) with the reason ("manual", "automatic" or
// "before-restore"), only when a restore would take that copy, prunes the folder down to the policy's `keep` copies that
// can be restored and records the attempt in the policy; gives the new copy's
// file name. The pruning never removes the copy just written, and counts the
// copies dated after it (made while the clock ran ahead) last. Fails with
// "Invalid Backup Workspace.", the policy's message (nothing written), the
// unrestorable_backup_message or the operating system's text when the copy
// cannot be written (either recorded as the policy's lastError), or the policy write's text after a copy that was
// written.
Result<std::string> run_backup(const std::filesystem::path& data_folder, const std::string& business_id,
                               Json state, const std::string& reason, const Clock& clock);

// The same for a caller that already holds the business's policy lock.
Result<std::string> run_backup_locked(const std::filesystem::path& data_folder, const std::string& business_id,
                                      Json state, const std::string& reason, const Clock& clock);

// A run in two steps, for a caller that holds the business's policy lock and
// must not wait for the pruning: the copy written, then the folder pruned and
// the run recorded. Together they do what run_backup_locked does.
struct WrittenCopy {
  std::string name;
  BackupPolicy policy;  // as loaded, with this run's lastAttemptAt
};
Result<WrittenCopy> write_backup_copy(const std::filesystem::path& data_folder, const std::string& business_id,
                                      Json state, const std::string& reason, const Clock& clock);
Result<std::string> finish_backup_run(const std::filesystem::path& data_folder, const std::string& business_id,
                                      WrittenCopy copy);

}  // namespace quorin
