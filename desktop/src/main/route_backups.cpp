/*
 * Connects the guarded requests to the backup services, passing along the signed-in business's id,
 * its stored state where the service takes it, and the system clock. Apart from the two restores,
 * the handlers return the service's answer as it is. A restore changes what is stored, so the
 * business carried by the request is out of date afterwards; both restores therefore end in
 * restore_answer, which reads the business again and builds the workspace from that.
 */
#include "main/route_backups.h"

#include "backups/backup_routes.h"
#include "backups/backup_status.h"
#include "db/store.h"
#include "main/workspace_payload.h"

namespace quorin {

ApiResult backup_route(BackendState&, const RouteRequest& request) {
  const Business& business = request.owner().business;
  return backup_download(business.id, business.state, system_clock());
}

namespace {

// The answer of a restore that `restored` tells the outcome of.
ApiResult restore_answer(BackendState& backend, const std::string& business_id,
                         const Result<std::optional<std::filesystem::path>>& restored) {
  // Three outcomes arrive here: a failure, a success without a path, and a success with the path
  // of a kept file. Only the last adds "keptStateFile" to the answer.
  if (!restored) return restored.failure();
  Result<std::optional<Business>> reread = get_business(*backend.database, business_id);
  if (!reread) return reread.failure();
  // The read can succeed and still find no business, so an empty result needs its own refusal
  // before it is dereferenced below.
  if (!reread->has_value()) return fail(kWorkspaceNotFoundMessage);
  Result<Json> workspace = build_workspace(backend, **reread);
  if (!workspace) return workspace.failure();
  Json answer{{"workspace", std::move(*workspace)}};
  // Where the bytes of a replaced state that had no copy were kept.
  if (*restored) answer["keptStateFile"] = (*restored)->string();
  return answer;
}

}  // namespace

ApiResult restore_route(BackendState& backend, const RouteRequest& request) {
  const std::string& business_id = request.owner().business.id;
  return restore_answer(
      backend, business_id,
      restore_backup(*backend.database, *backend.data_folder, business_id, request.body, system_clock()));
}

ApiResult backups_restore_route(BackendState& backend, const RouteRequest& request) {
  const std::string& business_id = request.owner().business.id;
  return restore_answer(
      backend, business_id,
      restore_saved_backup(*backend.database, *backend.data_folder, business_id, request.body, system_clock()));
}

ApiResult backups_run_route(BackendState& backend, const RouteRequest& request) {
  const Business& business = request.owner().business;
  return backups_run(*backend.data_folder, business.id, business.state, system_clock());
}

ApiResult backups_copy_route(BackendState& backend, const RouteRequest& request) {
  // A request without a query and a query without "name" both reach backups_copy as no name, so
  // the refusal or default is decided there.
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
