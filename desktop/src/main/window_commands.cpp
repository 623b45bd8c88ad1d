/*
 * Carries out title bar requests by window label through a table of callables.
 * shell_window_control fills the table with calls on the application; the window_ functions know
 * only the table and turn its results into JSON. Drag, minimize and close go to the shell's own
 * methods, while the maximize requests act on the GTK window that the shell hands out.
 */
#include "main/window_commands.h"

#include <gtk/gtk.h>

namespace quorin {
namespace {

constexpr const char* kApplicationEnded = "The application has ended";

Result<Json> answer_null(Status status) {
  if (!status.ok()) return status.failure();
  return Json(nullptr);
}

// A request made through the shell while the application is alive.
std::function<Status(const std::string&)> through_shell(std::weak_ptr<Application> app,
                                                        Status (Application::*request)(const std::string&)) {
  return [app, request](const std::string& label) -> Status {
    // Locked at each call, not when the table is built: the table does not keep the application
    // alive, and the local pointer holds it until the request returns.
    auto shell = app.lock();
    if (!shell) return fail(kApplicationEnded);
    return ((*shell).*request)(label);
  };
}

// The GTK window of `label`, or a failure naming it.
Result<GtkWindow*> gtk_window(const std::weak_ptr<Application>& app, const std::string& label) {
  auto shell = app.lock();
  if (!shell) return fail(kApplicationEnded);
  void* window = shell->native_window(label);
  // Tested before the cast, so that callers can use a successful result without a null check.
  if (!window) return fail("No window labelled " + label);
  return GTK_WINDOW(window);
}

}  // namespace

WindowControl shell_window_control(std::weak_ptr<Application> app) {
  WindowControl windows;
  windows.start_drag = through_shell(app, &Application::start_drag);
  windows.minimize = through_shell(app, &Application::minimize);
  windows.close = through_shell(app, &Application::close);
  windows.is_maximized = [app](const std::string& label) -> Result<bool> {
    auto window = gtk_window(app, label);
    if (!window.ok()) return window.failure();
    return gtk_window_is_maximized(*window) != FALSE;
  };
  windows.maximize = [app](const std::string& label) -> Status {
    auto window = gtk_window(app, label);
    if (!window.ok()) return window.failure();
    gtk_window_maximize(*window);
    return {};
  };
  windows.unmaximize = [app](const std::string& label) -> Status {
    auto window = gtk_window(app, label);
    if (!window.ok()) return window.failure();
    gtk_window_unmaximize(*window);
    return {};
  };
  return windows;
}

Result<Json> window_start_drag(const WindowControl& windows, const std::string& label) {
  return answer_null(windows.start_drag(label));
}

Result<Json> window_minimize(const WindowControl& windows, const std::string& label) {
  return answer_null(windows.minimize(label));
}

Result<Json> window_close(const WindowControl& windows, const std::string& label) {
  return answer_null(windows.close(label));
}

Result<Json> window_toggle_maximize(const WindowControl& windows, const std::string& label) {
  auto maximized = windows.is_maximized(label);
  if (!maximized.ok()) return maximized.failure();
  Status changed = *maximized ? windows.unmaximize(label) : windows.maximize(label);
  if (!changed.ok()) return changed.failure();
  // Worked out from the state read before the request: true leads to unmaximize and the answer
  // false. GTK may apply the change later, so asking again here could still give the old state.
  return Json(!*maximized);
}

}  // namespace quorin
