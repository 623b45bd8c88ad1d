#include "host/host_services.h"

#include <cstdlib>
#include <fstream>

namespace quorin::host {
namespace {

std::optional<std::string> answer_of(const DialogScript& script) {
  if (script.given) return script.path;
  const char* configured = std::getenv("QUORIN_HOST_DIALOG");
  if (!configured || !*configured) return std::nullopt;
  return std::string(configured);
}

void record(WindowLog& log, const char* request, const std::string& label) {
  if (log.file.empty()) return;
  std::ofstream(log.file, std::ios::app) << write_json(Json{{"request", request}, {"window", label}}) << "\n";
}

}  // namespace

FileDialogs scripted_dialogs(const DialogScript& script) {
  std::optional<std::string> answer = answer_of(script);
  FileDialogs dialogs;
  dialogs.choose_save_path = [answer](const SaveDialogSpec&) -> DialogAnswer { return answer; };
  dialogs.choose_folder = [answer](const FolderDialogSpec&) -> DialogAnswer { return answer; };
  return dialogs;
}

WindowControl recorded_windows(std::shared_ptr<WindowLog> log) {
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
