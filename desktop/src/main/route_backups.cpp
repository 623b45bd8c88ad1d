#include "main/route_backups.h"

#include "backups/backup_routes.h"
#include "backups/backup_status.h"
#include "db/accounts.h"
#include "main/workspace_payload.h"
#include "main/workspace_update.h"

namespace quorin {

ApiResult backup_route(BackendState&, const RouteRequest& request) {
  const Business& business = request.owner().business;
  return backup_download(business.id, business.state, system_clock());
}

ApiResult restore_route(BackendState& backend, const RouteRequest& request) {
  const Business& business = request.owner().business;
  Status restored = restore_backup(*backend.database, *backend.data_folder, business.id, request.body, system_clock());
  if (!restored) return restored.failure();
  Result<std::optional<Business>> reread = get_business(*backend.database, business.id);
  if (!reread) return reread.failure();
  if (!reread->has_value()) return fail(kWorkspaceNotFoundMessage);
  Result<Json> workspace = build_workspace(backend, **reread);
  if (!workspace) return workspace.failure();
  return Json{{"workspace", std::move(*workspace)}};
}

ApiResult backups_run_route(BackendState& backend, const RouteRequest& request) {
  const Business& business = request.owner().business;
  return backups_run(*backend.data_folder, business.id, business.state, system_clock());
}

ApiResult backups_copy_route(BackendState& backend, const RouteRequest& request) {
  std::optional<std::string> name = request.query ? query_value(*request.query, "name") : std::nullopt;
  return backups_copy(*backend.data_folder, request.owner().business.id, name);
}

ApiResult backups_check_route(BackendState& backend, const RouteRequest& request) {
  const Business& business = request.owner().business;
  return backups_check(*backend.data_folder, business.id, business.state, system_clock());
}

ApiResult backups_status_route(BackendState& backend, const RouteRequest& request) {
  return backup_status(*backend.data_folder, request.owner().business.id);
}

ApiResult backups_preferences_route(BackendState& backend, const RouteRequest& request) {
  return backups_preferences(*backend.data_folder, request.owner().business.id, request.body);
}

}  // namespace quorin
