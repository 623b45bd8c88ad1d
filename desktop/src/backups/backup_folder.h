#pragma once
// The backup folder of a business and the copies in it: where it lies, how
// copies are named and recognised, and the listing in its fixed order.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backups/copy_envelope.h"
#include "base/json.h"

namespace quorin {

// One entry of a folder listing.
struct BackupCopy {
  std::string name;
  Json created_at;  // the copy's exportedAt as written, normally a text
  uint64_t size = 0;
  std::string business_name;
  // Whether a restore takes it (check_restorable): the listing also shows a
  // copy of another version, or of a state that is not a workspace's.
  bool restorable = true;
};

// The copy's exportedAt when it is a text, else empty.
std::string created_at_text(const Json& created_at);

// {businessName, createdAt, name, restorable, size}.
Json backup_copy_json(const BackupCopy& copy);

// The policy's folder joined with the business id when it is set, else the
// folder "backups" of the data folder joined with the business id.
std::filesystem::path workspace_backup_dir(const std::filesystem::path& data_folder, const std::string& business_id,
                                           const std::string& policy_folder);

// "quorin-<id>-<time with "." and ":" as "-">-<8 hex digits>.json".
std::string backup_copy_name(const std::string& business_id, const std::string& run_time);

// Ignoring ASCII case: begins with "quorin-<id>-" and ends with ".json"; holds
// no "/", "\" or "..".
bool is_workspace_backup_name(const std::string& business_id, const std::string& name);

// The copies of the business's folder, newest first (by createdAt, then by
// name, both descending; a createdAt that is not a text counts as empty). Only
// regular files with a copy's name, in UTF-8 (a name shown otherwise would not
// reach the file), whose envelope is managed by this program, names this
// business and has its format. Never fails: what cannot be read, or is not
// one JSON value, is left out. Each copy's envelope is read once, from the
// file as written, without parsing the copy (backups/copy_envelope.h), and
// kept while the file stays the same, so repeated listings read only new
// files.
std::vector<BackupCopy> list_saved_backups(const std::filesystem::path& data_folder, const std::string& business_id,
                                           const std::string& policy_folder);

}  // namespace quorin
