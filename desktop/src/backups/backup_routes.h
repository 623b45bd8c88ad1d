#pragma once
// The bodies of the backend's backup paths, after the owner-session check has
// given the signed-in business: its id and its stored state text. The paths
// "backups/status" and "backups/preferences" answer backup_status and
// update_backup_policy (then backup_status) directly.

#include <filesystem>
#include <optional>
#include <string>

#include "backups/backup_file.h"
#include "base/clock.h"
#include "base/json.h"
#include "base/result.h"
#include "db/database.h"

namespace quorin {

// "backup": a fresh BackupFile of the stored state without `reason`, its
// exportedAt in the offset form (+00:00); nothing is written.
Result<Json> backup_download(const std::string& business_id, const std::string& stored_state, const Clock& clock);

// "backups/run": a "manual" copy, then the status with `savedCopy`.
Result<Json> backups_run(const std::filesystem::path& data_folder, const std::string& business_id,
                         const std::string& stored_state, const Clock& clock);

// "backups/check": the automatic rule; {ok: true} whatever it did.
Result<Json> backups_check(const std::filesystem::path& data_folder, const std::string& business_id,
                           const std::string& stored_state, const Clock& clock);

// "backups/copy": the saved copy named by the query's decoded `name`; none
// when the query has no such pair.
Result<Json> backups_copy(const std::filesystem::path& data_folder, const std::string& business_id,
                          const std::optional<std::string>& name);

// "backups/preferences": the changed policy, then the status.
Result<Json> backups_preferences(const std::filesystem::path& data_folder, const std::string& business_id,
                                 const Json& body);

// "restore", up to the store write: checks the body as the listing does
// (check_restorable, backups/copy_envelope.h), then, in one store
// transaction, reads the stored state, writes it as a "before-restore" copy
// and only then stores the body's state: a commit lands before it, and is in
// the copy, or finds the revision moved on. A stored state that cannot be read
// (db/stored_state.h) gets no copy, which no restore could take back: its bytes
// are kept as they are, in a ".unreadable" file of the business's folder under
// the data folder, before the restore, the one write that replaces them. The
// caller reads the business back and answers its Workspace.
Status restore_backup(Database& db, const std::filesystem::path& data_folder, const std::string& business_id,
                      const Json& body, const Clock& clock);

}  // namespace quorin
