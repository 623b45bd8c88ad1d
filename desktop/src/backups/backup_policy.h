#pragma once
// Each business's backup policy: whether automatic backups run, how often, how
// many copies survive, where they go, and what happened at the last run. It
// lives in "backup-policy-<business id>.json" in the data folder, outside the
// store, written whole by write_json_atomically.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

inline constexpr const char* kBackupFrequencyKeepMessage =
    "Choose A Backup Frequency And Keep Between 1 And 100 Copies.";
inline constexpr const char* kAbsoluteBackupFolderMessage = "Choose An Absolute Backup Folder.";
inline constexpr int64_t kBackupFrequencyChoices[] = {1, 6, 12, 24, 168};
inline constexpr int64_t kMinimumKeep = 1;
inline constexpr int64_t kMaximumKeep = 100;
inline constexpr size_t kMaximumBackupFolderBytes = 2000;

struct BackupPolicy {
  bool enabled = true;
  int64_t frequency_hours = 24;
  int64_t keep = 30;
  std::string folder;  // absolute; empty for the folder "backups" in the data folder
  std::optional<std::string> last_saved_at;
  std::optional<std::string> last_attempt_at;
  std::string last_error;  // empty after a success

  bool operator==(const BackupPolicy&) const = default;
};

// The policy file of a business (the id is not checked here).
std::filesystem::path backup_policy_path(const std::filesystem::path& data_folder, const std::string& business_id);

// The file's JSON: the seven members, times as texts or null.
Json backup_policy_json(const BackupPolicy& policy);

// Reads the policy file's text: every member may be absent (its default
// applies), other members are ignored, a repeated member fails, and each
// member must have its type (whole numbers fitting a signed 64-bit integer).
// Fails with the reader's message, which names "struct BackupPolicy".
Result<BackupPolicy> parse_backup_policy(std::string_view text);

// The business's policy; the defaults while it has no file (nothing is
// written). Fails with "Invalid Backup Workspace." for a malformed id, the
// operating system's text for an unreadable file, or the reader's message.
Result<BackupPolicy> load_backup_policy(const std::filesystem::path& data_folder, const std::string& business_id);

// Writes the policy file whole.
Status save_backup_policy(const std::filesystem::path& data_folder, const std::string& business_id,
                          const BackupPolicy& policy);

// The refusal of preferences another window changed too, naming them.
std::string backup_preferences_conflict(const std::vector<std::string>& labels);

// Checks and stores the preferences the interface sends ({enabled,
// frequencyHours, keep, folder}) and gives the stored policy. With `origin`
// (the preferences as the panel read them) only the members changed from it
// are stored, and a member another window changed too is refused, named, with
// nothing stored (a conflict naming those members' keys). A changed folder
// forgets the last save, attempt and error, so that a copy is due at once in
// the new place. Fails with the frequency-and-keep message (a check naming the
// first member refused), the folder message or a file error's text; the stored policy is then unchanged.
Result<BackupPolicy> update_backup_policy(const std::filesystem::path& data_folder, const std::string& business_id,
                                          const Json& body);

// The lock that serialises every read-change-write of one business's policy
// and the runs that record into it, within this process.
std::mutex& backup_policy_lock(const std::filesystem::path& data_folder, const std::string& business_id);

}  // namespace quorin
