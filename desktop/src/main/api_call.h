#pragma once
// The body of the `api_call` command: the interface's one road to the local
// backend. The path "updates/install" (exactly those 15 characters) is served
// by the update install after the owner and unsaved-work checks, one install
// at a time, and never for a caller checked before a sign-out; the paths
// "workspace" and "login" (leading "/" aside) are answered with the
// text their routes' answers are written as, the state copied in from its
// stored text; every other path goes to the route dispatcher. All run on the
// pool for blocking work, one task per call, so calls overlap; the answer goes
// through the responder from that task.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "main/backend_state.h"
#include "shell/ipc.h"

namespace quorin {

inline constexpr const char* kUpdateInstallPath = "updates/install";
inline constexpr const char* kSaveBeforeUpdateMessage = "Save your work before installing an update.";

// Installs the newest update, given the checked state; on success the program
// ends and nothing is answered.
using UpdateInstaller = std::function<Result<Json>(const BackendState&)>;

// Answers the call through `responder`; returns at once. `body` is none when
// the interface sent none or null.
void api_call(std::shared_ptr<BackendState> backend, std::string path, std::optional<Json> body,
              IpcResponder responder, UpdateInstaller install_update);

}  // namespace quorin
