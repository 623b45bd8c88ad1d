#include "main/api_call.h"

#include "main/api_dispatch.h"
#include "main/owner_session.h"
#include "main/pool_task.h"

namespace quorin {
namespace {

constexpr const char* kTaskName = "api_call";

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
  answer_on_blocking_pool(kTaskName, responder, [backend, path = std::move(path), body = std::move(body)]() mutable -> ApiResult {
    return dispatch_api(*backend, path, std::move(body));
  });
}

}  // namespace quorin
