#pragma once
// The backup routes, all guarded: "backup", "restore", "backups/restore", "backups/run",
// "backups/copy", "backups/check", "backups/status" and
// "backups/preferences". Each hands the signed-in business's id and stored
// state to the backup services and passes their answers on. "restore"
// and "backups/restore" (a saved copy, by its name) answer {workspace}, with
// `keptStateFile`, the path of the file that keeps
// the bytes of the state it replaced, when that state had no copy a restore
// could take back.

#include "main/api_dispatch.h"

namespace quorin {

ApiResult backup_route(BackendState& backend, const RouteRequest& request);
ApiResult restore_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_restore_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_run_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_copy_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_check_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_status_route(BackendState& backend, const RouteRequest& request);
ApiResult backups_preferences_route(BackendState& backend, const RouteRequest& request);

}  // namespace quorin
