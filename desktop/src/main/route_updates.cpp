#include "main/route_updates.h"

#include "updater/update_check.h"
#include "updater/update_install.h"

namespace quorin {
namespace {

constexpr int kExitAfterInstallerStarted = 0;

std::string version_text(const SemanticVersion& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

}  // namespace

ApiResult updates_route(BackendState& backend, const RouteRequest&) {
  return check_for_updates(backend.portal->config.base, backend.portal->app_version);
}

UpdateInstaller program_update_installer(const GeneratedContext& context, std::weak_ptr<Application> app) {
  const Json& updater = context.config.plugins.at("updater");
  std::string public_key = updater.value("pubkey", "");
  std::string running_version = version_text(context.package.version);
  return [public_key, running_version, app](const BackendState& backend) -> Result<Json> {
    UpdateSettings settings{backend.portal->config.base, running_version, public_key};
    InstallHooks hooks;
    hooks.end_program = [app] {
      if (auto shell = app.lock()) shell->request_exit(kExitAfterInstallerStarted);
    };
    return install_update(settings, hooks);
  };
}

}  // namespace quorin
