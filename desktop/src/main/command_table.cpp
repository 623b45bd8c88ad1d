#include "main/command_table.h"

#include <string_view>

#include "base/blocking_pool.h"
#include "main/backend_state.h"
#include "main/command_args.h"
#include "main/file_commands.h"

namespace quorin {
namespace {

constexpr const char* kBackendUnavailable = "Backend state unavailable";
constexpr const char* kMainWindowLabel = "main";

using Services = std::shared_ptr<const CommandServices>;
using Start = void (*)(const Services&, const IpcCall&, const IpcResponder&);
using Body = Result<Json> (*)(const CommandServices&, const IpcCall&);

// Runs the body here, on the main thread, and answers at once.
template <Body body>
void synchronous(const Services& services, const IpcCall& call, const IpcResponder& responder) {
  responder.answer(body(*services, call));
}

// Runs the body as a task of the blocking pool, which owns the call.
template <Body body>
void asynchronous(const Services& services, const IpcCall& call, const IpcResponder& responder) {
  bool started = blocking_pool().submit([services, call, responder] {
    try {
      responder.answer(body(*services, call));
    } catch (const std::exception& error) {
      responder.reject(std::string("The command's task failed: ") + error.what());
    }
  });
  if (!started) responder.reject("The command's task could not be started");
}

Result<Json> run_window_close(const CommandServices& services, const IpcCall& call) {
  return window_close(services.windows, call.window_label);
}
Result<Json> run_window_minimize(const CommandServices& services, const IpcCall& call) {
  return window_minimize(services.windows, call.window_label);
}
Result<Json> run_window_start_drag(const CommandServices& services, const IpcCall& call) {
  return window_start_drag(services.windows, call.window_label);
}
Result<Json> run_window_toggle_maximize(const CommandServices& services, const IpcCall& call) {
  return window_toggle_maximize(services.windows, call.window_label);
}

Result<Json> run_save_quotation_pdf(const CommandServices& services, const IpcCall& call) {
  return save_quotation_pdf(call, services.dialogs);
}
Result<Json> run_save_json_file(const CommandServices& services, const IpcCall& call) {
  return save_json_file(call, services.dialogs);
}
Result<Json> run_save_export_file(const CommandServices& services, const IpcCall& call) {
  return save_export_file(call, services.dialogs);
}
Result<Json> run_choose_backup_folder(const CommandServices& services, const IpcCall&) {
  return choose_backup_folder(services.dialogs);
}

// The api_call body starts its own task on the pool.
void start_api_call(const Services& services, const IpcCall& call, const IpcResponder& responder) {
  auto backend = registered_backend_state();
  if (!backend) return responder.reject(kBackendUnavailable);
  auto path = read_text_arg(call, "path");
  if (!path.ok()) return responder.reject(path.error());
  api_call(std::move(backend), std::move(*path), read_optional_json_arg(call, "body"), responder,
           services->install_update);
}

struct Command {
  std::string_view name;
  Start start;
};

constexpr Command kCommands[] = {
    {"api_call", start_api_call},
    {"window_close", synchronous<run_window_close>},
    {"save_json_file", asynchronous<run_save_json_file>},
    {"window_minimize", synchronous<run_window_minimize>},
    {"save_export_file", asynchronous<run_save_export_file>},
    {"window_start_drag", synchronous<run_window_start_drag>},
    {"save_quotation_pdf", asynchronous<run_save_quotation_pdf>},
    {"choose_backup_folder", asynchronous<run_choose_backup_folder>},
    {"window_toggle_maximize", synchronous<run_window_toggle_maximize>},
};

}  // namespace

bool invoke_command(const Services& services, const IpcCall& call, const IpcResponder& responder) {
  for (const Command& command : kCommands) {
    if (command.name == call.command) {
      command.start(services, call, responder);
      return true;
    }
  }
  return false;
}

void use_program_services(CommandServices& services, const std::shared_ptr<Application>& app) {
  std::weak_ptr<Application> weak = app;
  services.dialogs = gtk_file_dialogs(
      [weak](std::function<void()> task) {
        auto shell = weak.lock();
        return shell && shell->post_to_main(std::move(task));
      },
      [weak]() -> void* {
        auto shell = weak.lock();
        return shell ? shell->native_window(kMainWindowLabel) : nullptr;
      });
  services.windows = shell_window_control(weak);
}

InvokeHandler make_invoke_handler(Services services) {
  return [services = std::move(services)](const IpcCall& call, const IpcResponder& responder) {
    return invoke_command(services, call, responder);
  };
}

}  // namespace quorin
