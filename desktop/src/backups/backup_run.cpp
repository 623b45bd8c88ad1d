#include "backups/backup_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "backups/backup_file.h"
#include "backups/backup_folder.h"
#include "backups/backup_policy.h"
#include "backups/copy_envelope.h"
#include "backups/private_files.h"
#include "backups/workspace_id.h"

namespace quorin {
namespace {

// Keeps the copy the run has just written and the newest copies that can be
// restored, `keep` of them in all (at least one), and removes the other
// restorable copies that the listing shows; removals that fail are left for a
// later run. Copies dated after the run (made while the clock ran ahead) come
// after those of its time or before: they never push a present one out.
void prune_copies(const std::filesystem::path& data_folder, const std::string& business_id,
                  const WrittenCopy& written) {
  const BackupPolicy& policy = written.policy;
  const std::string run_time = policy.last_attempt_at.value_or("");
  std::vector<BackupCopy> copies = list_saved_backups(data_folder, business_id, policy.folder);
  auto rank = [&](const BackupCopy& copy) {
    if (copy.name == written.name) return 0;
    return created_at_text(copy.created_at) <= run_time ? 1 : 2;
  };
  std::stable_sort(copies.begin(), copies.end(),
                   [&](const BackupCopy& a, const BackupCopy& b) { return rank(a) < rank(b); });
  size_t keep = static_cast<size_t>(std::max<int64_t>(policy.keep, 1));
  std::filesystem::path folder = workspace_backup_dir(data_folder, business_id, policy.folder);
  // Only copies that can be restored take a place of `keep`; one that cannot
  // is neither counted nor removed, so that it never costs a sound copy.
  size_t kept = 0;
  for (const BackupCopy& copy : copies) {
    if (!copy.restorable) continue;
    if (kept < keep) {
      ++kept;
      continue;
    }
    if (!is_workspace_backup_name(business_id, copy.name)) continue;
    std::filesystem::path path = folder / copy.name;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) continue;
    ::unlink(path.c_str());
  }
}

}  // namespace

std::string unrestorable_backup_message(std::string_view reason) {
  return "No backup was written: a restore would refuse this workspace (" + std::string(reason) + ").";
}

Result<WrittenCopy> write_backup_copy(const std::filesystem::path& data_folder, const std::string& business_id,
                                      Json state, const std::string& reason, const Clock& clock) {
  auto loaded = load_backup_policy(data_folder, business_id);
  if (!loaded) return loaded.failure();
  BackupPolicy policy = *loaded;
  const std::string run_time = format_utc_millis(clock());
  policy.last_attempt_at = run_time;

  Json file = make_backup_file(std::move(state), business_id, run_time);
  file["reason"] = reason;
  std::filesystem::path folder = workspace_backup_dir(data_folder, business_id, policy.folder);
  std::string name = backup_copy_name(business_id, run_time);
  // A copy no restore would take is no backup: it is refused before anything
  // is written, and the health line says why.
  Status written = check_restorable(copy_envelope_of(file));
  if (!written) written = fail(unrestorable_backup_message(written.error()));
  if (written) {
    written = create_private_folders(folder);
    if (!written) written = fail("Unable to use the folder " + folder.string() + ": " + written.error());
  }
  if (written) {
    // What runs cut off by a crash or a kill left goes before a new copy is
    // written: in the folder in use, in the default one (a restore keeps
    // bytes there, and it was in use before a custom folder was set) and in
    // the data folder.
    const int64_t now_seconds = clock() / 1000;
    const std::filesystem::path default_folder = workspace_backup_dir(data_folder, business_id, "");
    remove_ended_temporaries(folder, now_seconds);
    if (default_folder != folder) remove_ended_temporaries(default_folder, now_seconds);
    remove_ended_temporaries(data_folder, now_seconds);
    written = write_json_atomically(folder / name, file);
  }
  if (!written) {
    policy.last_error = written.error();
    (void)save_backup_policy(data_folder, business_id, policy);
    return written.failure();
  }
  return WrittenCopy{std::move(name), std::move(policy)};
}

Result<std::string> finish_backup_run(const std::filesystem::path& data_folder, const std::string& business_id,
                                      WrittenCopy copy) {
  prune_copies(data_folder, business_id, copy);
  copy.policy.last_saved_at = copy.policy.last_attempt_at;
  copy.policy.last_error.clear();
  if (Status saved = save_backup_policy(data_folder, business_id, copy.policy); !saved) return saved.failure();
  return std::move(copy.name);
}

Result<std::string> run_backup_locked(const std::filesystem::path& data_folder, const std::string& business_id,
                                      Json state, const std::string& reason, const Clock& clock) {
  Result<WrittenCopy> copy = write_backup_copy(data_folder, business_id, std::move(state), reason, clock);
  if (!copy) return copy.failure();
  return finish_backup_run(data_folder, business_id, std::move(*copy));
}

Result<std::string> run_backup(const std::filesystem::path& data_folder, const std::string& business_id,
                               Json state, const std::string& reason, const Clock& clock) {
  if (Status id = check_workspace_id(business_id); !id) return id.failure();
  std::lock_guard guard(backup_policy_lock(data_folder, business_id));
  return run_backup_locked(data_folder, business_id, std::move(state), reason, clock);
}

}  // namespace quorin
