#pragma once
// The backend's face of the backups: the status report of the settings panel
// and the reading of one saved copy for download or restore.

#include <filesystem>
#include <string>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

inline constexpr const char* kChooseSavedBackupMessage = "Choose A Saved Backup From This Workspace.";
inline constexpr const char* kSavedBackupNotFoundMessage = "Saved Backup Not Found.";
inline constexpr const char* kInvalidSavedBackupMessage = "Invalid Saved Backup.";

// {copies, customFolder, defaultFolder, enabled, folder, frequencyHours, keep,
// keptStateFiles, lastAttemptAt, lastError, lastSavedAt, nextCheck}. nextCheck
// is the last save plus frequencyHours hours, in the last save's offset, while
// enabled; null otherwise. keptStateFiles are the files a restore kept the
// bytes of a replaced state in (backups/kept_state_files.h), which no restore
// takes. Fails with the policy's message.
Result<Json> backup_status(const std::filesystem::path& data_folder, const std::string& business_id);

// One saved copy of the business, whole, when its name is one of the
// business's copy names, it lies in the business's backup folder as a regular
// file, and its envelope is this program's, this business's and version 1.
Result<Json> read_saved_backup(const std::filesystem::path& data_folder, const std::string& business_id,
                               const std::string& name);

}  // namespace quorin
