#pragma once
// What happens when a window is closed or destroyed.

#include <string>

#include "shell/app.h"

namespace quorin {

// Whether the window may close now.
bool on_close_requested(Application& app, const std::string& label);

// The main window's end ends the process with exit code 0.
void on_window_destroyed(Application& app, const std::string& label);

}  // namespace quorin
