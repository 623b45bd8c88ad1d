/*
 * Creates the backend state with its shared flags, counters and service hooks, and keeps one
 * registered instance for code that isn't handed a reference. Unsaved work is read from two draft
 * flags and a count of running saves, which SaveUnderWay raises and lowers.
 */
#include "main/backend_state.h"

#include <mutex>

#include "backups/automatic_backup.h"
#include "portal/portal_account.h"

namespace quorin {
namespace {

std::mutex registry_lock;
std::shared_ptr<BackendState> registered;

}  // namespace

std::shared_ptr<BackendState> make_backend_state(std::string app_version, std::shared_ptr<Database> database,
                                                 std::shared_ptr<const PortalState> portal,
                                                 std::filesystem::path data_folder) {
  auto backend = std::make_shared<BackendState>();
  backend->app_version = std::move(app_version);
  backend->database = std::move(database);
  backend->portal = std::move(portal);
  backend->data_folder = std::make_shared<const std::filesystem::path>(std::move(data_folder));
  backend->google_sign_ins = std::make_shared<PendingGoogleSignIns>();
  backend->request_draft = std::make_shared<std::atomic<bool>>(false);
  backend->settings_draft = std::make_shared<std::atomic<bool>>(false);
  backend->update_install = std::make_shared<UpdateInstallRun>();
  backend->saves_under_way = std::make_shared<std::atomic<int>>(0);
  // Holds a plain pointer into the backend, since a shared one would keep the state alive through
  // its own member. The trust setting is read at each call, so a later change takes effect.
  backend->services.sync_company_profile = [services = &backend->services](
                                                const PortalState& portal, const std::string& profile_token,
                                                const Json& profile) {
    return sync_company_profile(portal, profile_token, profile, services->portal_trust);
  };
  backend->services.maybe_run_automatic_backup = [](const std::filesystem::path& data_folder,
                                                    const std::string& business_id,
                                                    const BackupStateSource& state) {
    (void)maybe_run_automatic_backup(data_folder, business_id, state, system_clock());
  };
  return backend;
}

bool holds_unsaved_work(const BackendState& backend) {
  // A missing flag or counter counts as nothing unsaved.
  return (backend.request_draft && backend.request_draft->load()) ||
         (backend.settings_draft && backend.settings_draft->load()) ||
         (backend.saves_under_way && backend.saves_under_way->load() > 0);
}

// Shares the counter itself, so the destructor can lower it even after the backend is gone. Two
// overlapping saves make it 2, and work counts as saved again once both end.
SaveUnderWay::SaveUnderWay(const std::shared_ptr<BackendState>& backend)
    : count_(backend ? backend->saves_under_way : nullptr) {
  if (count_) ++*count_;
}

SaveUnderWay::~SaveUnderWay() {
  if (count_) --*count_;
}

void register_backend_state(std::shared_ptr<BackendState> backend) {
  std::lock_guard guard(registry_lock);
  registered = std::move(backend);
}

// The copy is made under the lock and keeps the state alive for the caller; it is null before
// registration.
std::shared_ptr<BackendState> registered_backend_state() {
  std::lock_guard guard(registry_lock);
  return registered;
}

}  // namespace quorin
