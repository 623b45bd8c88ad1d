/*
 * Builds the JSON status report of a business's backups and reads one saved copy back by name.
 * Both jobs load the policy to learn which folder is in use, so a policy that cannot be loaded
 * fails them before that folder is touched. Reading a copy narrows in order from the name to the
 * path, the directory entry and finally the content.
 */
#include "backups/backup_status.h"

#include <sys/stat.h>

#include "backups/backup_file.h"
#include "backups/backup_folder.h"
#include "backups/backup_policy.h"
#include "backups/backup_time.h"
#include "backups/kept_state_files.h"
#include "backups/private_files.h"
#include "backups/workspace_id.h"
#include "base/encoding.h"

namespace quorin {
namespace {

// Null also covers a stored time that does not parse and a sum outside the years that can be
// printed. The last save's offset is kept: 2024-03-01T22:00:00+02:00 with 24 hours gives
// 2024-03-02T22:00:00+02:00.
Json next_check(const BackupPolicy& policy) {
  if (!policy.enabled || !policy.last_saved_at) return nullptr;
  auto saved = parse_rfc3339(*policy.last_saved_at);
  if (!saved) return nullptr;
  auto due = add_hours(*saved, policy.frequency_hours);
  if (!due) return nullptr;
  auto text = format_rfc3339_offset(*due);
  return text ? Json(*text) : Json(nullptr);
}

Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// A missing key or a value that is not a string counts as a mismatch, not an error.
bool is_text(const Json& object, const char* key, const std::string& expected) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() && it->get<std::string>() == expected;
}

}  // namespace

// Takes no policy lock itself: backups_run calls it while holding that lock, which is not
// recursive.
Result<Json> backup_status(const std::filesystem::path& data_folder, const std::string& business_id) {
  auto policy = load_backup_policy(data_folder, business_id);
  if (!policy) return policy.failure();
  std::filesystem::path folder = workspace_backup_dir(data_folder, business_id, policy->folder);
  std::filesystem::path default_folder = workspace_backup_dir(data_folder, business_id, "");
  Json copies = Json::array();
  for (const BackupCopy& copy : list_saved_backups(data_folder, business_id, policy->folder)) {
    copies.push_back(backup_copy_json(copy));
  }
  Json kept_files = Json::array();
  for (const KeptStateFile& file : list_kept_state_files(data_folder, business_id, policy->folder)) {
    kept_files.push_back(kept_state_file_json(file));
  }
  return Json{{"copies", std::move(copies)},
              {"customFolder", policy->folder},
              {"defaultFolder", default_folder.string()},
              {"enabled", policy->enabled},
              {"folder", folder.string()},
              {"frequencyHours", policy->frequency_hours},
              {"keep", policy->keep},
              {"keptStateFiles", std::move(kept_files)},
              {"lastAttemptAt", optional_text(policy->last_attempt_at)},
              {"lastError", policy->last_error},
              {"lastSavedAt", optional_text(policy->last_saved_at)},
              {"nextCheck", next_check(*policy)}};
}

Result<Json> read_saved_backup(const std::filesystem::path& data_folder, const std::string& business_id,
                               const std::string& name) {
  if (Status id = check_workspace_id(business_id); !id) return id.failure();
  if (!is_workspace_backup_name(business_id, name)) return fail(kChooseSavedBackupMessage);
  auto policy = load_backup_policy(data_folder, business_id);
  if (!policy) return policy.failure();
  std::filesystem::path folder = workspace_backup_dir(data_folder, business_id, policy->folder);
  std::filesystem::path path = folder / name;
  // A name with a separator would move the parent, as "a/b" gives folder/a, so the copy must sit
  // directly in the folder.
  if (path.parent_path() != folder) return fail(kSavedBackupNotFoundMessage);

  struct stat info;
  // stat follows links and so fails on a dangling one; lstat then refills info with the entry
  // itself, without which S_ISLNK could not see a link.
  if (::stat(path.c_str(), &info) != 0 || ::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) {
    return fail(kSavedBackupNotFoundMessage);
  }
  auto text = read_file_bytes(path);
  if (!text) return text.failure();
  // A copy that is not UTF-8 text is not one of ours, as one that is not JSON.
  if (!is_valid_utf8(*text)) return fail(kInvalidSavedBackupMessage);
  auto copy = read_json(*text);
  if (!copy || !copy->is_object()) return fail(kInvalidSavedBackupMessage);
  auto version = copy->find("version");
  // The name alone proves nothing about the content: a copy of another business renamed to fit is
  // refused here by its sourceBusiness.
  if (!is_text(*copy, "sourceBusiness", business_id) || !is_text(*copy, "managedBy", kBackupFormat) ||
      !is_text(*copy, "format", kBackupFormat) || version == copy->end() || !is_backup_version(*version)) {
    return fail(kInvalidSavedBackupMessage);
  }
  return std::move(*copy);
}

}  // namespace quorin
