#pragma once
// Updates: the guarded route "updates" (is a release offered?), the route
// "updates/cancel" and the program's update installer behind the path
// "updates/install", which api_call serves itself after its owner and
// unsaved-work checks.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "main/api_call.h"
#include "main/api_dispatch.h"
#include "main/app_config.h"
#include "platform/dialogs.h"
#include "shell/app.h"

namespace quorin {

ApiResult updates_route(BackendState& backend, const RouteRequest& request);

// Stops the install that runs, before its installer starts: {cancelled: true},
// or {cancelled: false} when none runs.
ApiResult cancel_update_route(BackendState& backend, const RouteRequest& request);

// The last step of an install: unless the owner cancelled or holds unsaved
// work by now, starts the installer and calls `end_program`. Fails with "The
// update download was cancelled.", "Save your work before installing an
// update." or the installer's own message, having started nothing.
Status start_installer_and_end(const BackendState& backend, const std::filesystem::path& installer,
                               const std::function<void()>& end_program);

inline constexpr const char* kProgramClosingMessage = "Unable to start the update installer: the program is closing.";

// Runs the last step on the main thread, through `post`, and waits for it:
// there it comes between two of the interface's calls, and ending the event
// loop is its last act. Fails with "Unable to start the update installer:
// the program is closing." when the loop has ended, or ends before the step
// runs, which then never runs.
Status start_installer_on_main_thread(const MainThreadPoster& post, std::function<Status()> last_step);

// Installs a newer release signed with `public_key` over the backend's portal
// and its trust; `last_step` runs start_installer_and_end (or refuses) where
// nothing can change the flags it reads meanwhile.
Result<Json> install_signed_update(const BackendState& backend, const std::string& public_key,
                                   const std::string& running_version,
                                   const std::function<Status(const std::filesystem::path&)>& last_step);

// The program's installer: the built-in update key, unless the automated test
// build gives its own; the last step runs on the main thread, whose event
// loop it ends.
UpdateInstaller program_update_installer(const GeneratedContext& context, const std::shared_ptr<Application>& app,
                                         const std::optional<std::string>& test_public_key = std::nullopt);

}  // namespace quorin
