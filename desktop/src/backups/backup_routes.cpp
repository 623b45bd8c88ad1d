#include "backups/backup_routes.h"

#include <optional>
#include <string_view>
#include <vector>

#include "backups/automatic_backup.h"
#include "backups/backup_file.h"
#include "backups/backup_folder.h"
#include "backups/backup_policy.h"
#include "backups/backup_run.h"
#include "backups/backup_status.h"
#include "backups/backup_time.h"
#include "backups/copy_envelope.h"
#include "backups/kept_state_files.h"
#include "backups/private_files.h"
#include "backups/workspace_id.h"
#include "db/store.h"

namespace quorin {
namespace {

// Keeps the bytes of a stored state that no restore could take back, as they
// are, in the first of the kept_state_folders that takes them
// (backups/kept_state_files.h), in a file no listing takes for a copy. A
// restore replaces the bytes only once they are kept: they may be mended by
// hand. Gives the file's path, or the first folder's failure.
Result<std::filesystem::path> keep_state_bytes(const std::filesystem::path& data_folder,
                                               const std::string& business_id, std::string_view bytes,
                                               const Clock& clock) {
  if (Status id = check_workspace_id(business_id); !id) return id.failure();
  auto policy = load_backup_policy(data_folder, business_id);
  const std::vector<std::filesystem::path> folders =
      kept_state_folders(data_folder, business_id, policy ? policy->folder : "");
  const std::string name = kept_state_name(business_id, format_utc_millis(clock()));
  std::optional<Failure> first_failure;
  for (const std::filesystem::path& folder : folders) {
    Status written = write_bytes_atomically(folder / name, bytes);
    if (written) return folder / name;
    if (!first_failure) first_failure = written.failure();
  }
  return *first_failure;
}

// Refuses a state whose copy no restore would take.
Status check_state_restorable(const Json& state) {
  if (Status restorable = check_restorable(copy_envelope_of_state(state)); !restorable) {
    return fail(unrestorable_backup_message(restorable.error()));
  }
  return {};
}

}  // namespace

Result<Json> backup_download(const std::string& business_id, const std::string& stored_state, const Clock& clock) {
  auto state = parse_stored_state(stored_state);
  if (!state) return state.failure();
  if (Status restorable = check_state_restorable(*state); !restorable) return restorable.failure();
  return make_backup_file(std::move(*state), business_id, format_utc_offset_millis(clock()));
}

Result<Json> backups_run(const std::filesystem::path& data_folder, const std::string& business_id,
                         const std::string& stored_state, const Clock& clock) {
  auto state = parse_stored_state(stored_state);
  if (!state) return state.failure();
  if (Status id = check_workspace_id(business_id); !id) return id.failure();
  // The status is listed before another run can prune the folder, so that
  // the copy it names is there.
  std::lock_guard guard(backup_policy_lock(data_folder, business_id));
  auto name = run_backup_locked(data_folder, business_id, std::move(*state), kManualBackup, clock);
  if (!name) return name.failure();
  auto status = backup_status(data_folder, business_id);
  if (!status) return status;
  (*status)["savedCopy"] = *name;
  return status;
}

Result<Json> backups_check(const std::filesystem::path& data_folder, const std::string& business_id,
                           const std::string& stored_state, const Clock& clock) {
  auto state = parse_stored_state(stored_state);
  if (!state) return state.failure();
  (void)maybe_run_automatic_backup(
      data_folder, business_id, [&]() -> std::optional<Json> { return std::move(*state); }, clock);
  return Json{{"ok", true}};
}

Result<Json> backups_copy(const std::filesystem::path& data_folder, const std::string& business_id,
                          const std::optional<std::string>& name) {
  if (!name) return fail(kChooseSavedBackupMessage);
  return read_saved_backup(data_folder, business_id, *name);
}

Result<Json> backups_preferences(const std::filesystem::path& data_folder, const std::string& business_id,
                                 const Json& body) {
  auto policy = update_backup_policy(data_folder, business_id, body);
  if (!policy) return policy.failure();
  return backup_status(data_folder, business_id);
}

Result<std::optional<std::filesystem::path>> restore_backup(Database& db, const std::filesystem::path& data_folder,
                                                            const std::string& business_id, const Json& body,
                                                            const Clock& clock) {
  // What the listing offers to restore, and nothing else: a state that is
  // not a workspace's would leave one that nothing can open.
  if (Status restorable = check_restorable(copy_envelope_of(body)); !restorable) return restorable.failure();
  const std::string state = write_json(body.at("state"));

  // The policy lock comes before the store, as for the automatic backups,
  // which read the state while holding it.
  std::lock_guard guard(backup_policy_lock(data_folder, business_id));
  std::optional<WrittenCopy> safety;
  std::optional<std::filesystem::path> kept;
  Status restored =
      replace_workspace_state(db, business_id, state, [&](const std::string& replaced) -> Status {
        // A stored state that cannot be read, or whose copy no restore
        // would take, has no copy that a restore could take back: its bytes
        // are kept as they are instead.
        auto current = parse_stored_state(replaced);
        if (!current || !check_state_restorable(*current)) {
          auto where = keep_state_bytes(data_folder, business_id, replaced, clock);
          if (!where) return where.failure();
          kept = std::move(*where);
          return {};
        }
        auto written = write_backup_copy(data_folder, business_id, std::move(*current), kBeforeRestoreBackup, clock);
        if (!written) return written.failure();
        safety = std::move(*written);
        return {};
      });
  // The folder is pruned once the store's write lock is let go: listing the
  // copies reads every one this process has not seen, and another copy of
  // the program must not wait for that to save. The copy is a backup of the
  // state before the restore whether or not the restore then stored, and
  // the restore stands even when the run could not be recorded: the next
  // automatic check finds the last save older and makes another.
  if (safety) (void)finish_backup_run(data_folder, business_id, std::move(*safety));
  if (!restored) return restored.failure();
  return kept;
}

Result<std::optional<std::filesystem::path>> restore_saved_backup(Database& db,
                                                                  const std::filesystem::path& data_folder,
                                                                  const std::string& business_id, const Json& body,
                                                                  const Clock& clock) {
  auto name = body.is_object() ? body.find("name") : body.end();
  if (name == body.end() || !name->is_string()) return fail(kChooseSavedBackupMessage);
  auto copy = read_saved_backup(data_folder, business_id, name->get<std::string>());
  if (!copy) return copy.failure();
  return restore_backup(db, data_folder, business_id, *copy, clock);
}

}  // namespace quorin
