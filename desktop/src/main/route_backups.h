#pragma once
// The backup routes, all guarded: "backup", "restore", "backups/run",
// "backups/copy", "backups/check", "backups/status" and
// "backups/preferences". Each hands the signed-in business's id and stored
// state to the backup services and passes their answers on.

#include "main/api_dispatch.h"

namespace quorin {

ApiResult backup_route(BackendState& backend, const RouteRequest& request);
ApiResult restore_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_run_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_copy_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_check_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_status_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_preferences_route(BackendState& backend, const RouteRequest& request);

}  // namespace quorin
