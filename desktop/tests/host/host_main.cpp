// The end-to-end test host: builds the real backend state on a data folder
// (QUORIN_DATA_DIR, or a fresh temporary folder removed at the end, which then
// also holds the per-user folders, XDG_DATA_HOME, so that the machine's own
// device-owner record is never touched) and
// answers JSON lines on standard input through the real command table and
// command permissions, one answer line per request in completion order (see
// host_protocol.h and host_services.h). It ends with exit code 0 once
// standard input is closed and every call has been answered.
//
// QUORIN_HOST_PORTAL, when set, is the line the fake portal prints,
// {"base": "https://127.0.0.1:PORT", "authority": "<CA file>"}: the host's
// portal calls then go there and trust that authority alone.

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>

#include "base/temporary_folder.h"
#include "db/database.h"
#include "host/host_protocol.h"
#include "host/host_services.h"
#include "main/app_config.h"
#include "main/command_permissions.h"
#include "main/command_table.h"
#include "main/program_end.h"
#include "main/startup.h"
#include "portal/portal_state.h"

namespace quorin::host {
namespace {

Status point_at_test_portal(BackendState& backend, const std::string& line) {
  Result<Json> portal = read_json(line);
  if (!portal.ok() || !portal->is_object() || !(*portal)["base"].is_string() || !(*portal)["authority"].is_string()) {
    return fail("QUORIN_HOST_PORTAL must be the fake portal's {\"base\", \"authority\"} line");
  }
  auto state = std::make_shared<PortalState>(*backend.portal);
  state->config.base = (*portal)["base"].get<std::string>();
  backend.portal = std::move(state);
  backend.services.portal_trust.authority_file = (*portal)["authority"].get<std::string>();
  return {};
}

// Answer lines go out whole, one at a time, and the host waits for the last.
struct Output {
  std::mutex lock;
  std::condition_variable idle;
  size_t pending = 0;

  void started() {
    std::lock_guard guard(lock);
    ++pending;
  }
  void write(const std::string& line) {
    std::lock_guard guard(lock);
    std::cout << line << '\n' << std::flush;
    --pending;
    idle.notify_all();
  }
  void wait_until_idle() {
    std::unique_lock guard(lock);
    idle.wait(guard, [&] { return pending == 0; });
  }
};

IpcResponder responder_for(const Json& id, Output& output) {
  output.started();
  return IpcResponder(
      [id, &output](Result<Json> result) {
        output.write(result.ok() ? value_line(id, write_json(result.value())) : error_line(id, result.failure()));
      },
      [id, &output](std::string json_text) { output.write(value_line(id, json_text)); });
}

// Request lines from standard input, without their line breaks, read by C's
// own line reader in large reads into one buffer kept for them all, where the
// C++ stream, kept in step with C's stdio, takes a line a character at a time.
class LineReader {
 public:
  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader() { std::free(buffer_); }

  // False at the end of input.
  bool next(std::string& line) {
    ssize_t length = ::getline(&buffer_, &capacity_, stdin);
    if (length < 0) return false;
    if (length > 0 && buffer_[length - 1] == '\n') --length;
    line.assign(buffer_, static_cast<size_t>(length));
    return true;
  }

 private:
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
};

struct DataFolder {
  std::filesystem::path path;
  bool temporary = false;
  ~DataFolder() {
    std::error_code ignored;
    if (temporary) std::filesystem::remove_all(path, ignored);
  }
};

Result<std::filesystem::path> make_temporary_folder() {
  Result<std::filesystem::path> parent = temporary_folder();
  if (!parent) return parent.failure();
  std::string pattern = (*parent / "quorin-host-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return fail("Unable to create a temporary data folder");
  return std::filesystem::path(pattern);
}

int run() {
  DataFolder data;
  if (const char* configured = std::getenv("QUORIN_DATA_DIR"); configured && *configured) {
    data.path = configured;
  } else {
    auto folder = make_temporary_folder();
    if (!folder.ok()) {
      std::cerr << folder.error() << "\n";
      return 1;
    }
    data.path = *folder;
    data.temporary = true;
    setenv("XDG_DATA_HOME", (data.path / "user-data").c_str(), 1);
  }
  auto backend = open_backend_state(data.path);
  if (!backend.ok()) {
    std::cerr << backend.error() << "\n";
    return 1;
  }
  if (const char* portal = std::getenv("QUORIN_HOST_PORTAL")) {
    if (Status pointed = point_at_test_portal(**backend, portal); !pointed.ok()) {
      std::cerr << pointed.error() << "\n";
      return 1;
    }
  }
  // Small test states can take the road of pending changes that large ones take.
  if (const char* from = std::getenv("QUORIN_HOST_PENDING_CHANGES_FROM_BYTES")) {
    (*backend)->database->pending_changes_from_bytes = std::stoul(from);
  }
  if (const char* most = std::getenv("QUORIN_HOST_MAX_PENDING_CHANGES")) {
    (*backend)->database->max_pending_changes = std::stoll(most);
  }
  register_backend_state(*backend);
  stop_update_install_at_end(*backend);

  const CommandAuthority authority = create_command_authority(local_service_catalog_capability());
  auto window_log = std::make_shared<WindowLog>();
  if (const char* log = std::getenv("QUORIN_HOST_WINDOW_LOG")) window_log->file = log;
  CommandServices base;
  base.windows = recorded_windows(window_log);
  base.install_update = host_update_installer(window_log);
  std::cerr << write_json(Json{{"dataFolder", data.path.string()}, {"ready", true}}) << "\n" << std::flush;

  Output output;
  LineReader input;
  auto dialog_gate = std::make_shared<DialogGate>();
  std::string line;
  while (input.next(line)) {
    if (line.empty()) continue;
    auto request = read_request(line);
    if (!request.ok()) {
      output.started();
      output.write(error_line(nullptr, request.failure()));
      continue;
    }
    IpcResponder responder = responder_for(request->id, output);
    if (!request->host.empty()) {
      if (request->host == "hold-dialogs") {
        dialog_gate->hold();
      } else if (request->host == "open-dialogs") {
        dialog_gate->open();
      } else {
        responder.reject("Unknown host request: " + request->host);
        continue;
      }
      responder.answer(Json(nullptr));
      continue;
    }
    const IpcCall& call = request->call;
    if (auto refusal = check_command(authority, call.command, {call.window_label, call.window_label, call.page_url})) {
      responder.reject(*refusal);
      continue;
    }
    auto services = std::make_shared<CommandServices>(base);
    services->dialogs = scripted_dialogs(request->dialog, dialog_gate);
    if (!invoke_command(services, call, responder)) responder.reject(command_not_found_message(call.command));
  }
  // Nobody is left to answer a dialog held open.
  dialog_gate->open();
  output.wait_until_idle();
  // The program's own end: the folds and other work under way end first.
  const int code = end_program(0);
  register_backend_state(nullptr);
  return code;
}

}  // namespace
}  // namespace quorin::host

int main() { return quorin::host::run(); }
