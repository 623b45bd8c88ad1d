#pragma once
// The main window's close handling: a close request while an editor of the
// interface holds unsaved changes (the request-draft flag) asks the user
// first; the main window's end ends the process with exit code 0, and the
// splash window's lets a main page that waits for it load. Every other window
// is left alone.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "shell/app.h"

namespace quorin {

inline constexpr const char* kUnsavedRequestCaption = "QUORIN KVT — Unsaved service request";
inline constexpr const char* kUnsavedRequestQuestion =
    "This service request has unsaved changes. Discard the draft and close QUORIN? Saved customer and catalog "
    "records will be kept.";

// Asks whether to discard the draft and close; true only for Yes.
using ConfirmClose = std::function<bool()>;

// The native question with the texts above.
bool confirm_close_unsaved_request();

// Whether the window may close now. `request_draft` is the flag of the
// registered backend state, or null when none is registered.
bool allow_window_close(const std::string& label, const std::atomic<bool>* request_draft, const ConfirmClose& confirm);

// The shell's close handler over the registered backend state.
std::function<bool(Application&, const std::string&)> close_request_handler(ConfirmClose confirm);

// The main window's end answers every question still shown No and ends the
// process with exit code 0; the splash window's end lets the main page load
// if it still waits.
void on_window_destroyed(Application& app, const std::string& label);

}  // namespace quorin
