// The route table of the backend: the one place where routes are registered.
#include "main/api_dispatch.h"
#include "main/route_backups.h"
#include "main/route_company_setup.h"
#include "main/route_documents.h"
#include "main/route_google.h"
#include "main/route_passwords.h"
#include "main/route_sign_in.h"
#include "main/route_updates.h"
#include "main/route_workspace.h"

namespace quorin {

// Built on the first call and shared from then on; C++ makes that first construction safe when
// pool tasks overlap. The dispatcher takes the first row whose path matches, so a repeated path
// would never be reached. Write paths without a leading "/" or a query, since both are removed
// before the lookup. Rows that name no OwnerRow load the state. Handlers of unguarded rows get no
// session and must not call owner(). Through api_call, "workspace" and "login" arrive here just
// when a query follows the name, as in "workspace?x=1".
const std::vector<ApiRoute>& api_routes() {
  static const std::vector<ApiRoute> routes = {
      {"workspace", true, workspace_route},
      {"workspace/current", true, workspace_current_route, OwnerRow::without_state},
      {"db/commit-state", true, commit_state_route},
      {"db/commit-changes", true, commit_changes_route, OwnerRow::without_state},
      {"guide", true, guide_route, OwnerRow::without_state},
      {"request-draft", true, request_draft_route, OwnerRow::without_state},
      {"settings-draft", true, settings_draft_route, OwnerRow::without_state},
      {"auth/device-status", false, device_status_route},
      {"login", false, login_route},
      {"register", false, register_route},
      {"logout", false, logout_route},
      {"master-password", true, master_password_route, OwnerRow::without_state},
      {"password", true, password_change_route},
      {"google/start", false, google_start_route},
      {"google/poll", false, google_poll_route},
      {"google/cancel", false, google_cancel_route},
      {"company/setup", true, company_setup_route},
      {"pass", true, pass_route},
      {"report", true, report_route, OwnerRow::without_state},
      {"updates", true, updates_route, OwnerRow::without_state},
      {"updates/cancel", true, cancel_update_route, OwnerRow::without_state},
      {"backup", true, backup_route},
      {"restore", true, restore_route},
      {"backups/restore", true, backups_restore_route, OwnerRow::without_state},
      {"backups/run", true, backups_run_route},
      {"backups/copy", true, backups_copy_route, OwnerRow::without_state},
      {"backups/check", true, backups_check_route},
      {"backups/status", true, backups_status_route, OwnerRow::without_state},
      {"backups/preferences", true, backups_preferences_route, OwnerRow::without_state},
  };
  return routes;
}

}  // namespace quorin
