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
#include "db/store.h"

namespace quorin {

// "backup": a fresh BackupFile of the stored state without `reason`, its
// exportedAt in the offset form (+00:00); nothing is written. Refused as a
// run refuses a copy that no restore would take (unrestorable_backup_message,
// backups/backup_run.h).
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
// (db/stored_state.h), or whose copy no restore would take, gets no copy: its
// bytes are kept as they are, in a ".unreadable" file of the first folder that
// takes it (the backup folder in use, the default one, the data folder),
// before the restore, the one write that replaces them. Gives that file's
// path when the bytes were kept so. The caller reads the business back and
// answers its Workspace.
Result<std::optional<std::filesystem::path>> restore_backup(Database& db, const std::filesystem::path& data_folder,
                                                            const std::string& business_id, const Json& body,
                                                            const Clock& clock);

// "backups/restore": the saved copy that the body's `name` names, read from
// its file as read_saved_backup reads it (a body without a text `name` is
// refused as "backups/copy" refuses a query without one), restored as
// restore_backup restores a body: its state stored as the copy holds it,
// every number as written there.
Result<std::optional<std::filesystem::path>> restore_saved_backup(Database& db,
                                                                  const std::filesystem::path& data_folder,
                                                                  const std::string& business_id, const Json& body,
                                                                  const Clock& clock);

}  // namespace quorin
