#pragma once
// Start-up: the entry, the setup step, the splash window and its hand-over to
// the main window, and the start-up failure dialog.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "main/backend_state.h"
#include "main/launch.h"
#include "shell/app.h"

namespace quorin {

// What only the automated test build turns on; the program's own entry
// leaves them all off, so a user's program can never be driven from outside,
// trusts the system's authorities alone and installs only what the built-in
// update key signed.
struct TestBuildSwitches {
  // Lets a WebDriver session drive the main window.
  bool automation = false;
  // The portal's certificate, the update feed's and its packages' are
  // checked against this authority alone.
  std::optional<std::filesystem::path> portal_authority;
  // The update key (Base64 of a minisign public key file) in place of the
  // built-in one.
  std::optional<std::string> update_public_key;
};

// The program's entry; returns the process exit code. `opened`: the splash
// window when the program file has already put it on screen.
int run_app(const TestBuildSwitches& switches = {}, const OpenedSplash& opened = {});

// The data folder: QUORIN_DATA_DIR when set to a value that is not empty,
// else the per-user folder named by the application identifier (which must
// resolve either way).
Result<std::filesystem::path> choose_data_folder();

// Opens the store in the data folder, loads the portal configuration and
// builds the backend state; makes sure the device-owner record can be read,
// binding the store's first account when none is recorded yet.
Result<std::shared_ptr<BackendState>> open_backend_state(const std::filesystem::path& data_folder);

// Runs once before the event loop: builds the splash window's view (in the
// window the program file opened, if any) and the hidden main window, opens
// the store, loads the portal configuration, checks the device owner,
// registers the backend state and starts the hand-over thread. The failure
// carries the failing step's message.
Status setup_app(const std::shared_ptr<Application>& app, const TestBuildSwitches& switches = {},
                 const OpenedSplash& opened = {});

// Writes the message to standard error and shows the start-up failure dialog.
void show_startup_error(const std::string& message);

// The hand-over thread's body: once the splash delay has passed since the
// splash window opened, asks the main thread to hand over to the main window.
void open_main_window_after_splash(std::shared_ptr<Application> app,
                                   std::chrono::steady_clock::time_point splash_opened);

// The main window, hidden, in the splash window's web process; created by
// setup right after the splash window. Its page waits for the splash page.
Status create_main_window(Application& app, const std::filesystem::path& data_folder);

// The splash page's load handler: once it has loaded, the main page starts
// loading. The two share one web process, and the main page's script would
// hold the splash's first drawing back until the main window replaced it:
// the owner would see the splash window's bare background all along.
void on_splash_page_load(Application& app, const std::string& label, PageLoad event);

// The main window is shown and focused, and the splash closed, once both the
// hand-over time has come and the main page has finished loading, whichever
// is later; both run on the main thread.
void hand_over_to_main_window(Application& app);
void on_main_page_load(Application& app, const std::string& label, PageLoad event);

}  // namespace quorin
