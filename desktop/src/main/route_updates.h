#pragma once
// Updates: the guarded route "updates" (is a release offered?) and the
// program's update installer behind the path "updates/install", which
// api_call serves itself after its owner and request-draft checks.

#include <memory>

#include "main/api_call.h"
#include "main/api_dispatch.h"
#include "main/app_config.h"
#include "shell/app.h"

namespace quorin {

ApiResult updates_route(BackendState& backend, const RouteRequest& request);

// Installs a newer signed release with the program's built-in update key;
// once the installer has started, asks the shell to end the program.
UpdateInstaller program_update_installer(const GeneratedContext& context, std::weak_ptr<Application> app);

}  // namespace quorin
