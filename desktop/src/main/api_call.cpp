#include "main/api_call.h"

#include "main/api_dispatch.h"
#include "main/owner_session.h"
#include "main/pool_task.h"
#include "main/route_workspace.h"

namespace quorin {
namespace {

constexpr const char* kTaskName = "api_call";

// The workspace read, whose answer is written with the state's stored text.
bool is_workspace_read(const std::string& path) {
  const size_t start = path.find_first_not_of('/');
  return start != std::string::npos && path.compare(start, std::string::npos, "workspace") == 0;
}

}  // namespace

void api_call(std::shared_ptr<BackendState> backend, std::string path, std::optional<Json> body,
              IpcResponder responder, UpdateInstaller install_update) {
  if (path == kUpdateInstallPath) {
    answer_on_blocking_pool(kTaskName, responder, [backend, install_update = std::move(install_update)]() -> ApiResult {
      Result<SignedInSession> owner = require_owner_session(*backend);
      if (!owner) return owner.failure();
      if (backend->request_draft->load()) return fail(kSaveBeforeUpdateMessage);
      return install_update(*backend);
    });
    return;
  }
  if (is_workspace_read(path)) {
    answer_text_on_blocking_pool(kTaskName, responder, [backend] { return workspace_answer_text(*backend); });
    return;
  }
  answer_on_blocking_pool(kTaskName, responder, [backend, path = std::move(path), body = std::move(body)]() mutable -> ApiResult {
    return dispatch_api(*backend, path, std::move(body));
  });
}

}  // namespace quorin
