/*
 * Sorts each call from the interface by its path and hands it to a task on the blocking pool,
 * which answers through the responder. The install path is tested first, then the two routes
 * answered as ready text, and the rest goes to dispatch_api. Each task holds its own reference to
 * the backend, so the state outlives the call that started it.
 */
#include "main/api_call.h"

#include "main/api_dispatch.h"
#include "main/owner_session.h"
#include "main/pool_task.h"
#include "main/route_sign_in.h"
#include "main/route_workspace.h"

namespace quorin {
namespace {

constexpr const char* kTaskName = "api_call";

// Whether the path names the route exactly, leading "/" aside, without a query.
bool names_route(const std::string& path, const char* route) {
  // "/login" matches "login" from position 1; "login?x=1" doesn't match and goes to the
  // dispatcher.
  const size_t start = path.find_first_not_of('/');
  return start != std::string::npos && path.compare(start, std::string::npos, route) == 0;
}

}  // namespace

void api_call(std::shared_ptr<BackendState> backend, std::string path, std::optional<Json> body,
              IpcResponder responder, UpdateInstaller install_update) {
  if (path == kUpdateInstallPath) {
    answer_on_blocking_pool(kTaskName, responder, [backend, install_update = std::move(install_update)]() -> ApiResult {
      // The owner is checked first, so a caller without a session gets that failure, not the
      // unsaved-work message.
      const auto owner_with_nothing_unsaved = [&backend]() -> Status {
        Result<SignedInSession> owner = require_owner_session(*backend);
        if (!owner) return owner.failure();
        if (holds_unsaved_work(*backend)) return fail(kSaveBeforeUpdateMessage);
        return {};
      };
      return run_install_after_check(*backend->update_install, owner_with_nothing_unsaved,
                                     [&] { return install_update(*backend); });
    });
    return;
  }
  // The workspace read and the sign-in answer with the state's stored text
  // rather than parse it and write it again.
  if (names_route(path, "workspace")) {
    answer_text_on_blocking_pool(kTaskName, responder, [backend] { return workspace_answer_text(*backend); });
    return;
  }
  if (names_route(path, "login")) {
    answer_text_on_blocking_pool(kTaskName, responder, [backend, body = std::move(body)] {
      const Json request_body = body && !body->is_null() ? *body : Json::object();
      return sign_in_text(*backend, request_body, SignInKind::Login, backend->services.portal_trust);
    });
    return;
  }
  // Without mutable the captured body would be const, and the move would copy it.
  answer_on_blocking_pool(kTaskName, responder, [backend, path = std::move(path), body = std::move(body)]() mutable -> ApiResult {
    return dispatch_api(*backend, path, std::move(body));
  });
}

}  // namespace quorin
