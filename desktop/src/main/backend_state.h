#pragma once
// The state every command, route and background thread of the program
// shares. It is built once by the setup step and lives until the last holder
// lets it go: the managed-state slot, the automatic-backup thread and every
// blocking task each keep their own reference.
//
// Fields 1 to 6 are set when the state is built and never replaced (the map
// and the flag change inside). The three sign-in fields change at sign-in and
// sign-out. Where one routine holds several of them it takes them in the
// order session token, profile tokens, signed-in business, and never holds
// one across a store operation or a portal call. A lock whose holder failed
// while holding it stays unavailable; each user decides what that means.

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backups/automatic_backup.h"
#include "base/guarded.h"
#include "base/json.h"
#include "net/https_client.h"
#include "base/result.h"
#include "db/store.h"
#include "google_login/pending_sign_in.h"
#include "main/update_install_run.h"
#include "portal/portal_state.h"

namespace quorin {

inline constexpr const char* kSessionLockUnavailableMessage = "Session lock unavailable";
inline constexpr const char* kProfileTokenLockUnavailableMessage = "Profile token lock unavailable";

// Services of the portal client and the backups that the routes call: the
// real ones in every new state; tests put their own in place.
struct BackendServices {
  // The authorities the portal's certificate is checked against: the
  // system's store in the program; the end-to-end test host points it at the
  // fake portal's own authority.
  HttpsTrust portal_trust;
  // Sends the company profile {name, phone, address, logo} to the portal with
  // the session's profile token.
  std::function<Status(const PortalState& portal, const std::string& profile_token, const Json& profile)>
      sync_company_profile;
  // Writes an automatic backup copy of the business's state when one is due,
  // asking `state` for it only then; its failures are its own to record,
  // never its caller's.
  std::function<void(const std::filesystem::path& data_folder, const std::string& business_id,
                     const BackupStateSource& state)>
      maybe_run_automatic_backup;
};

struct BackendState {
  // The running program's version, "1.0.0"; the Workspace's `version`.
  std::string app_version;
  // The one connection to the local store, behind its own lock.
  std::shared_ptr<Database> database;
  // The portal configuration, the maker's folder and the installation id.
  std::shared_ptr<const PortalState> portal;
  // Where the database, the backup policies and the default backups live.
  std::shared_ptr<const std::filesystem::path> data_folder;
  // The Google sign-ins in progress, behind the OAuth lock.
  std::shared_ptr<PendingGoogleSignIns> google_sign_ins;
  // True while an editor of the interface holds unsaved changes; changed
  // only by the "request-draft" route, read without a lock.
  std::shared_ptr<std::atomic<bool>> request_draft;
  // The token of the signed-in session; none while signed out.
  Guarded<std::optional<std::string>> session_token;
  // The portal profile token of each session given one at sign-in.
  Guarded<std::map<std::string, std::string>> profile_tokens;
  // The business whose workspace is open; read by the automatic backups.
  Guarded<std::optional<std::string>> signed_in_business;
  // True while the settings page holds a draft the owner has not agreed to
  // lose; changed only by the "settings-draft" route, read without a lock by
  // the update install.
  std::shared_ptr<std::atomic<bool>> settings_draft;
  // The update install, shared with "updates/cancel".
  std::shared_ptr<UpdateInstallRun> update_install;
  // 12. How many saves are under way: a save or folder dialog open, or the
  //     file chosen in it being written (SaveUnderWay below); read without a
  //     lock by the update install.
  std::shared_ptr<std::atomic<int>> saves_under_way;

  // The device owner's e-mail once the record has been read: the record is
  // never changed after it is written, so it is read from disk only until
  // then.
  Guarded<std::optional<std::string>> device_owner_cache;

  BackendServices services;
};

// Whether an editor or the settings page holds work the program must not end
// over, or a save is under way: an update install is then refused, at its
// start and at its end.
bool holds_unsaved_work(const BackendState& backend);

// A save under way for as long as this lives: from before its dialog opens
// until the chosen file is written, or the dialog was cancelled. Counts in
// the given state, and nowhere when it is none (no state registered yet).
class SaveUnderWay {
 public:
  explicit SaveUnderWay(const std::shared_ptr<BackendState>& backend);
  ~SaveUnderWay();
  SaveUnderWay(const SaveUnderWay&) = delete;
  SaveUnderWay& operator=(const SaveUnderWay&) = delete;

 private:
  std::shared_ptr<std::atomic<int>> count_;
};

// A new state with nobody signed in, no Google sign-in pending, both draft
// flags clear, no save under way, no update install and the real portal and
// backup services.
std::shared_ptr<BackendState> make_backend_state(std::string app_version, std::shared_ptr<Database> database,
                                                 std::shared_ptr<const PortalState> portal,
                                                 std::filesystem::path data_folder);

// The state registered by the setup step (or by a test host); none before.
void register_backend_state(std::shared_ptr<BackendState> backend);
std::shared_ptr<BackendState> registered_backend_state();

}  // namespace quorin
