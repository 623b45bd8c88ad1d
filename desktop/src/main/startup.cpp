#include "main/startup.h"

#include <gtk/gtk.h>
#include <pthread.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "base/clock.h"
#include "base/program_threads.h"
#include "base/temporary_folder.h"
#include "db/store.h"
#include "main/app_config.h"
#include "main/automatic_backups.h"
#include "main/backend_state.h"
#include "main/command_table.h"
#include "main/device_owner.h"
#include "main/download_saving.h"
#include "main/end_signals.h"
#include "main/program_end.h"
#include "main/route_updates.h"
#include "main/update_install_run.h"
#include "main/window_events.h"
#include "platform/folders.h"
#include "platform/free_memory.h"
#include "platform/message_box.h"
#include "shell/page_answers.h"
#include "portal/portal_state.h"
#include "updater/package_file.h"

namespace quorin {
namespace {

constexpr auto kSplashHandOverDelay = std::chrono::milliseconds(650);
constexpr size_t kContextThreadStack = 8 * 1024 * 1024;

struct ContextThread {
  const AssetTable* assets;
  std::unique_ptr<GeneratedContext> context;
  bool failed = false;
};

void* create_context_thread(void* data) {
  auto* job = static_cast<ContextThread*>(data);
  pthread_setname_np(pthread_self(), "gen-context");
  try {
    job->context = std::make_unique<GeneratedContext>(create_generated_context(*job->assets));
  } catch (...) {
    job->failed = true;
  }
  return nullptr;
}

// Builds the context on its own thread with an 8 MiB stack; exits with 101
// when that cannot be done.
GeneratedContext build_context_or_exit() {
  ContextThread job{&embedded_assets(), nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextThreadStack);
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, create_context_thread, &job);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    std::cerr << "unable to create thread with 8MiB stack: " << std::strerror(error) << "\n";
    std::exit(101);
  }
  pthread_join(thread, nullptr);
  if (job.failed || !job.context) {
    std::cerr << "the generated application context panicked during creation\n";
    std::exit(101);
  }
  return std::move(*job.context);
}

}  // namespace

void show_startup_error(const std::string& message) {
  std::cerr << message << "\n" << std::flush;
  show_error_box(kStartupErrorCaption, message);
}

Result<std::filesystem::path> choose_data_folder() {
  const char* configured = std::getenv("QUORIN_DATA_DIR");
  auto application_folder = application_data_folder(kAppIdentifier);
  if (!application_folder.ok()) return application_folder.failure();
  // An empty value counts as unset, as for the XDG folders.
  if (configured && *configured) return std::filesystem::path(configured);
  return *application_folder;
}

Status create_main_window(Application& app, const std::filesystem::path& data_folder) {
  WindowSpec spec;
  spec.label = kMainLabel;
  spec.page = "index.html";
  spec.title = kProductName;
  spec.width = 1440;
  spec.height = 960;
  spec.min_width = 900;
  spec.min_height = 650;
  spec.visible = false;
  spec.decorations = false;
  spec.bridge = true;
  spec.data_folder = data_folder / "webview";
  spec.share_process_with = kSplashLabel;
  spec.on_page_load = on_main_page_load;
  spec.page_waits = true;
  return app.create_window(spec);
}

void on_splash_page_load(Application& app, const std::string&, PageLoad event) {
  if (event == PageLoad::Finished) (void)app.load_page(kMainLabel);
}

namespace {

// Whether the hand-over time has come and whether the main page has loaded;
// touched on the main thread only. The main window shows once both hold.
struct MainWindowHandOver {
  bool due = false;
  bool loaded = false;
};

MainWindowHandOver& hand_over_state() {
  static MainWindowHandOver state;
  return state;
}

void show_main_window_when_ready(Application& app) {
  const MainWindowHandOver& state = hand_over_state();
  if (!state.due || !state.loaded) return;
  (void)app.show(kMainLabel);
  (void)app.focus(kMainLabel);
  if (app.has_window(kSplashLabel)) (void)app.close(kSplashLabel);
  // What start-up built and dropped (decoded icon, unpacked pages) goes back.
  return_free_memory();
}

}  // namespace

void hand_over_to_main_window(Application& app) {
  hand_over_state().due = true;
  show_main_window_when_ready(app);
}

void on_main_page_load(Application& app, const std::string&, PageLoad event) {
  if (event != PageLoad::Finished) return;
  hand_over_state().loaded = true;
  show_main_window_when_ready(app);
}

void open_main_window_after_splash(std::shared_ptr<Application> app,
                                   std::chrono::steady_clock::time_point splash_opened) {
  const auto delay = std::chrono::ceil<std::chrono::milliseconds>(splash_opened + kSplashHandOverDelay -
                                                                  std::chrono::steady_clock::now());
  if (delay.count() > 0 && program_threads().wait_for_end(delay)) return;
  bool queued = app->post_to_main([app] { hand_over_to_main_window(*app); });
  // The loop has ended: the program's end, which waits for this thread, follows.
  if (!queued) std::cerr << "Unable to create the main window: the event loop has ended\n" << std::flush;
}

Result<std::shared_ptr<BackendState>> open_backend_state(const std::filesystem::path& data_folder) {
  const std::filesystem::path resource_folder = program_folder().value_or(data_folder);
  Result<std::shared_ptr<Database>> database = open_database(data_folder);
  if (!database.ok()) return database.failure();
  auto portal = std::make_shared<const PortalState>(load_portal_state(data_folder, resource_folder, kAppVersion));
  std::shared_ptr<BackendState> backend = make_backend_state(kAppVersion, *database, portal, data_folder);
  // Makes sure the owner record can be read, and binds the store's first
  // account as the owner of an installation that has none yet.
  Result<std::optional<std::string>> owner = device_owner_email(*backend);
  if (!owner.ok()) return owner.failure();
  return backend;
}

Status setup_app(const std::shared_ptr<Application>& app, const TestBuildSwitches& switches,
                 const OpenedSplash& opened) {
  auto data_folder = choose_data_folder();
  if (!data_folder.ok()) return data_folder.failure();
  if (Status prepared = prepare_data_folder(*data_folder); !prepared) return prepared;
  if (switches.automation) {
    if (Status allowed = app->allow_automation(kMainLabel, *data_folder / "webview"); !allowed) return allowed;
  }

  // The web views come first: their web process takes longest to start, and
  // no page can call the program before setup has ended.
  WindowSpec splash = splash_window_spec();
  splash.data_folder = *data_folder / "webview";
  splash.opened_window = opened.window;
  splash.on_page_load = on_splash_page_load;
  Status created = app->create_window(splash);
  if (!created.ok()) return created;
  const auto splash_opened = opened.window ? opened.opened_at : std::chrono::steady_clock::now();
  // The main page loads hidden in the splash's web process once the splash
  // page has; the main window is shown once the hand-over time has come.
  if (Status main_created = create_main_window(*app, *data_folder); !main_created) return main_created;

  Result<std::shared_ptr<BackendState>> backend = open_backend_state(*data_folder);
  if (!backend.ok()) return backend.failure();
  // The packages of updates an earlier run was cut off from go now.
  if (Result<std::filesystem::path> temporary = temporary_folder()) {
    remove_ended_packages(*temporary, system_clock()() / 1000);
  }
  if (switches.portal_authority) (*backend)->services.portal_trust.authority_file = switches.portal_authority;
  register_backend_state(*backend);
  stop_update_install_at_end(*backend);
  if (Status started = start_automatic_backup_thread(*backend); !started) return started;

  if (!program_threads().start("", [app, splash_opened] { open_main_window_after_splash(app, splash_opened); })) {
    return fail("failed to spawn thread");
  }
  return {};
}

int run_app(const TestBuildSwitches& switches, const OpenedSplash& opened) {
  GeneratedContext context = build_context_or_exit();
  auto authority = std::make_shared<const CommandAuthority>(context.authority);

  ShellOptions options;
  options.assets = context.assets;
  options.content_policy = context.config.security.content_security_policy;
  options.default_icon_path = context.default_window_icon;
  if (std::optional<std::filesystem::path> folder = program_folder()) {
    options.page_extensions_folder = *folder / kPageExtensionsFolderName;
  }
  options.authorize = [authority](const IpcCall& call) {
    return check_command(*authority, call.command, CommandCaller{call.window_label, call.window_label, call.page_url});
  };
  auto command_services = std::make_shared<CommandServices>();
  options.invoke = make_invoke_handler(command_services);
  options.on_close_requested = close_request_handler(confirm_close_unsaved_request);
  options.on_destroyed = on_window_destroyed;
  save_downloads_with_dialog(options);

  auto app = Application::build(std::move(options));
  if (!app.ok()) {
    show_startup_error(app.error());
    return 1;
  }
  use_program_services(*command_services, *app);
  command_services->install_update = program_update_installer(context, *app, switches.update_public_key);
  EndSignals end_signals(**app);
  Status setup = setup_app(*app, switches, opened);
  if (!setup.ok()) {
    // The program file's splash window does not stay up behind the failure.
    if (opened.window) gtk_widget_destroy(GTK_WIDGET(opened.window));
    show_startup_error(setup.error());
    return end_program(1);
  }
  return end_program((*app)->run());
}

}  // namespace quorin
