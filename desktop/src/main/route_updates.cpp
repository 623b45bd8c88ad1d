/*
 * Answers the update check and cancel routes and builds the installer callback that carries an
 * update through to the program's exit. The installer hands the portal address, running version,
 * public key and hooks to install_update, and its last step is posted to the main thread. There
 * the cancel flag and unsaved work are checked once more before the installer starts. The cancel
 * route and the running install share the state behind backend.update_install.
 */
#include "main/route_updates.h"

#include "updater/installer_launch.h"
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
  return check_for_updates(backend.portal->config.base, backend.portal->app_version, backend.services.portal_trust);
}

ApiResult cancel_update_route(BackendState& backend, const RouteRequest&) {
  return Json{{"cancelled", cancel_update_install(*backend.update_install)}};
}

// Both refusals come before the start, and the start before end_program, so a refused or failed
// start leaves the program running.
Status start_installer_and_end(const BackendState& backend, const std::filesystem::path& installer,
                               const std::function<void()>& end_program) {
  if (backend.update_install->cancel.load()) return fail(kUpdateCancelledMessage);
  if (holds_unsaved_work(backend)) return fail(kSaveBeforeUpdateMessage);
  if (Status started = start_installer(installer); !started) return started;
  end_program();
  return {};
}

Status start_installer_on_main_thread(const MainThreadPoster& post, std::function<Status()> last_step) {
  return await_on_main_thread<Status>(
      post, [last_step = std::move(last_step)](std::function<void(Status)> answer) { answer(last_step()); },
      fail(kProgramClosingMessage));
}

Result<Json> install_signed_update(const BackendState& backend, const std::string& public_key,
                                   const std::string& running_version,
                                   const std::function<Status(const std::filesystem::path&)>& last_step) {
  UpdateSettings settings{backend.portal->config.base, running_version, public_key};
  InstallHooks hooks;
  hooks.trust = backend.services.portal_trust;
  // Copies the pointer, so each poll reads the live flag that a cancel request sets.
  hooks.cancelled = [run = backend.update_install] { return run->cancel.load(); };
  hooks.start_and_end = last_step;
  return install_update(settings, hooks);
}

UpdateInstaller program_update_installer(const GeneratedContext& context, const std::shared_ptr<Application>& app,
                                         const std::optional<std::string>& test_public_key) {
  // The argument of value_or is evaluated even when a test key is given, so the configuration
  // needs its "updater" entry either way; at() throws without it.
  std::string public_key = test_public_key.value_or(context.config.plugins.at("updater").value("pubkey", ""));
  std::string running_version = version_text(context.package.version);
  // The install runs on the pool and reaches the application only from the
  // main thread, through the loop's queue.
  MainThreadPoster post = app->main_thread_poster();
  // Held weakly so that this capture does not keep the application alive; if it is already gone,
  // no exit is requested.
  std::weak_ptr<Application> shell = app;
  return [public_key, running_version, post, shell](const BackendState& backend) -> Result<Json> {
    return install_signed_update(backend, public_key, running_version, [&](const std::filesystem::path& installer) {
      // Capturing backend by reference holds because this call waits for the step's answer.
      return start_installer_on_main_thread(post, [&backend, installer, shell] {
        return start_installer_and_end(backend, installer, [shell] {
          if (auto app = shell.lock()) app->request_exit(kExitAfterInstallerStarted);
        });
      });
    });
  };
}

}  // namespace quorin
