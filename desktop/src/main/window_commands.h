#pragma once
// The four window commands of the interface's own title bar. Each acts on the
// window whose web view sent it, runs on the main thread and only posts a
// request to the window system.

#include <functional>
#include <memory>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "shell/app.h"

namespace quorin {

// The window requests the commands make, by window label. The program uses
// the shell's windows; the test host records the calls instead.
struct WindowControl {
  std::function<Status(const std::string& label)> start_drag;
  std::function<Status(const std::string& label)> minimize;
  std::function<Status(const std::string& label)> close;
  std::function<Result<bool>(const std::string& label)> is_maximized;
  std::function<Status(const std::string& label)> maximize;
  std::function<Status(const std::string& label)> unmaximize;
};

// The windows of `app`; fails with "The application has ended" once it is gone.
WindowControl shell_window_control(std::weak_ptr<Application> app);

// Each answers null, except the toggle, which answers whether the window is
// maximized after the call; a failure is the window system's own text.
Result<Json> window_start_drag(const WindowControl& windows, const std::string& label);
Result<Json> window_minimize(const WindowControl& windows, const std::string& label);
Result<Json> window_close(const WindowControl& windows, const std::string& label);
Result<Json> window_toggle_maximize(const WindowControl& windows, const std::string& label);

}  // namespace quorin
