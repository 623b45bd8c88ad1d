#include "host/host_services.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/encoding.h"
#include "main/route_updates.h"

namespace quorin::host {
namespace {

// The environment's answer; `suggested_name` is empty for the folder dialog.
std::optional<std::string> configured_answer(const std::string& suggested_name) {
  const char* configured = std::getenv("QUORIN_HOST_DIALOG");
  if (!configured || !*configured) return std::nullopt;
  std::error_code ignored;
  // A path that does not exist makes is_directory false rather than throw, and is then answered as
  // it stands. With the folder /tmp/out and the name a.pdf the answer is /tmp/out/a.pdf.
  if (!suggested_name.empty() && std::filesystem::is_directory(configured, ignored)) {
    return (std::filesystem::path(configured) / suggested_name).string();
  }
  return std::string(configured);
}

// The caller must hold log.lock, so that lines written from different threads do not mix.
void record(WindowLog& log, const char* request, const std::string& label) {
  if (log.file.empty()) return;
  std::ofstream(log.file, std::ios::app) << write_json(Json{{"request", request}, {"window", label}}) << "\n";
}

}  // namespace

void DialogGate::hold() {
  std::lock_guard guard(lock);
  held = true;
}

void DialogGate::open() {
  {
    // The inner block releases the lock before the waiters are woken, so they can take it at once.
    std::lock_guard guard(lock);
    held = false;
  }
  opened.notify_all();
}

void DialogGate::wait_while_held() {
  std::unique_lock guard(lock);
  // The condition is checked again after each wake-up, so a spurious one, or a new hold, keeps the
  // dialog waiting.
  opened.wait(guard, [this] { return !held; });
}

FileDialogs scripted_dialogs(const DialogScript& script, std::shared_ptr<DialogGate> gate) {
  FileDialogs dialogs;
  dialogs.choose_save_path = [script, gate](const SaveDialogSpec& spec) -> DialogAnswer {
    gate->wait_while_held();
    return script.given ? script.path : configured_answer(spec.suggested_name);
  };
  dialogs.choose_folder = [script, gate](const FolderDialogSpec&) -> DialogAnswer {
    gate->wait_while_held();
    return script.given ? script.path : configured_answer("");
  };
  return dialogs;
}

UpdateInstaller host_update_installer(std::shared_ptr<WindowLog> log) {
  const char* key_file = std::getenv("QUORIN_HOST_UPDATE_KEY");
  std::ostringstream key;
  if (key_file && *key_file) key << std::ifstream(key_file, std::ios::binary).rdbuf();
  // An unset variable, an unreadable file and an empty file all end here, with an installer that
  // refuses every update.
  if (key.str().empty()) {
    return [](const BackendState&) -> Result<Json> { return fail("Updates are not installed by the test host"); };
  }
  return [log, public_key = to_base64(key.str())](const BackendState& backend) -> Result<Json> {
    return install_signed_update(backend, public_key, backend.app_version, [&](const std::filesystem::path& installer) {
      return start_installer_and_end(backend, installer, [log] {
        std::lock_guard guard(log->lock);
        record(*log, "exit", "main");
      });
    });
  };
}

WindowControl recorded_windows(std::shared_ptr<WindowLog> log) {
  // Makes a handler that only records. It keeps the name as a bare pointer, so the name must be a
  // string literal or live as long.
  auto request = [log](const char* name) {
    return [log, name](const std::string& label) -> Status {
      std::lock_guard guard(log->lock);
      record(*log, name, label);
      return {};
    };
  };
  WindowControl windows;
  windows.start_drag = request("start_drag");
  windows.minimize = request("minimize");
  windows.close = request("close");
  windows.is_maximized = [log](const std::string&) -> Result<bool> {
    std::lock_guard guard(log->lock);
    return log->maximized;
  };
  windows.maximize = [log](const std::string& label) -> Status {
    std::lock_guard guard(log->lock);
    log->maximized = true;
    record(*log, "maximize", label);
    return {};
  };
  windows.unmaximize = [log](const std::string& label) -> Status {
    std::lock_guard guard(log->lock);
    log->maximized = false;
    record(*log, "unmaximize", label);
    return {};
  };
  return windows;
}

}  // namespace quorin::host
