#include "main/command_table.h"

#include <optional>
#include <string_view>

#include "base/blocking_pool.h"
#include "main/backend_state.h"
#include "main/catalog_saver.h"
#include "main/command_args.h"
#include "main/document_command.h"
#include "main/file_commands.h"
#include "main/pool_task.h"

namespace quorin {
namespace {

constexpr const char* kMainWindowLabel = "main";

using Services = std::shared_ptr<const CommandServices>;
using Start = void (*)(const Services&, const IpcCall&, const IpcResponder&);
using Body = Result<Json> (*)(const CommandServices&, const IpcCall&);

// Runs the body here, on the main thread, and answers at once. An exception
// must not unwind into the window system's event handling.
template <Body body>
void synchronous(const Services& services, const IpcCall& call, const IpcResponder& responder) {
  try {
    responder.answer(body(*services, call));
  } catch (const std::exception& error) {
    responder.reject("The " + call.command + " command failed: " + error.what());
  }
}

// Runs the body as a task of the blocking pool, which owns the call.
template <Body body>
void asynchronous(const Services& services, const IpcCall& call, const IpcResponder& responder) {
  answer_on_blocking_pool(call.command, responder, [services, call] { return body(*services, call); });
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

// A file command's body, counted as a save under way from before its dialog
// opens until it has written its file: the program does not end for an
// update meanwhile.
template <Body body>
Result<Json> counted_as_save(const CommandServices& services, const IpcCall& call) {
  SaveUnderWay save(registered_backend_state());
  return body(services, call);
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
  if (!backend) return responder.reject(kBackendStateUnavailableMessage);
  auto path = read_text_arg(call, "path");
  if (!path.ok()) return responder.reject(path.error());
  api_call(std::move(backend), std::move(*path), read_optional_json_arg(call, "body"), responder,
           services->install_update);
}

// The catalog commands: the shared saver with each command's own kind. A
// large catalog takes a while to check and store, so the saves run on the
// pool and the window stays responsive; their answers are the same. A call
// that gives the catalog as its changes to the state in a named view instead
// of its text is answered with the name of the state stored.
template <const char* kind>
Result<Json> run_save_catalog(const CommandServices&, const IpcCall& call) {
  auto business_id = read_text_arg(call, "businessId");
  if (!business_id.ok()) return business_id.failure();
  if (std::optional<Json> changes = read_optional_json_arg(call, "changes")) {
    Result<ViewName> stored = save_catalog_changes(
        registered_backend_state(), *business_id, read_optional_json_arg(call, "revision").value_or(Json()),
        read_optional_json_arg(call, "view").value_or(Json()), std::move(*changes), kind);
    if (!stored.ok()) return stored.failure();
    Json answer = Json::object();
    put_view_name(answer, *stored);
    return answer;
  }
  auto catalog = read_text_arg(call, "catalog");
  if (!catalog.ok()) return catalog.failure();
  Status saved = save_catalog(registered_backend_state(), *business_id, *catalog, kind);
  if (!saved.ok()) return saved.failure();
  return Json(nullptr);
}
constexpr char kPeople[] = "people";
constexpr char kRegistry[] = "registry";
constexpr char kServices[] = "services";
constexpr char kProducts[] = "products";

// generate_pdf answers the document's bytes as JSON text written directly.
void start_generate_pdf(const Services&, const IpcCall& call, const IpcResponder& responder) {
  auto backend = registered_backend_state();
  if (!backend) return responder.reject(kBackendStateUnavailableMessage);
  bool started = blocking_pool().submit([backend, call, responder] {
    try {
      auto doc_type = read_text_arg(call, "docType");
      if (!doc_type.ok()) return responder.reject(doc_type.error());
      auto param = read_text_arg(call, "param");
      if (!param.ok()) return responder.reject(param.error());
      auto document = generate_document(*backend, *doc_type, *param);
      if (!document.ok()) return responder.reject(document.error());
      responder.resolve_json_text(generated_document_json_text(*document));
    } catch (const std::exception& error) {
      responder.reject(std::string("The generate_pdf task failed: ") + error.what());
    }
  });
  if (!started) responder.reject("The generate_pdf task was cancelled");
}

struct Command {
  std::string_view name;
  Start start;
};

constexpr Command kCommands[] = {
    {"api_call", start_api_call},
    {"generate_pdf", start_generate_pdf},
    {"window_close", synchronous<run_window_close>},
    {"save_registry", asynchronous<run_save_catalog<kRegistry>>},
    {"save_json_file", asynchronous<counted_as_save<run_save_json_file>>},
    {"window_minimize", synchronous<run_window_minimize>},
    {"save_export_file", asynchronous<counted_as_save<run_save_export_file>>},
    {"window_start_drag", synchronous<run_window_start_drag>},
    {"save_quotation_pdf", asynchronous<counted_as_save<run_save_quotation_pdf>>},
    {"save_people_catalog", asynchronous<run_save_catalog<kPeople>>},
    {"save_service_catalog", asynchronous<run_save_catalog<kServices>>},
    {"save_product_catalog", asynchronous<run_save_catalog<kProducts>>},
    {"choose_backup_folder", asynchronous<counted_as_save<run_choose_backup_folder>>},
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
  // A dialog is asked for from the pool through the main loop's queue alone;
  // its parent window is looked for on the main thread.
  services.dialogs = gtk_file_dialogs(app->main_thread_poster(), [weak]() -> void* {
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
