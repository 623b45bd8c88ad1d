#include "shell/toplevel.h"

#include <chrono>
#include <string>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
// Xlib's own view of the display, for the range of the client's resources
// and the reading of errors; last, since it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max
#endif

namespace quorin {
namespace {

// How long showing a window waits for its first paint: a window manager may
// hold the window back, and start-up must not wait on it.
constexpr std::chrono::microseconds kLongestFirstDraw{250'000};

void paint_background(GtkWidget* window, const std::string& colour) {
  GtkCssProvider* provider = gtk_css_provider_new();
  std::string css = "window { background-color: " + colour + "; }";
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

#ifdef GDK_WINDOWING_X11
using WireToError = Bool (*)(Display*, XErrorEvent*, xError*);

// The conversions in place before this one's, by error code: Xlib's own, or
// those of the program file's copy of this code, installed before the
// program library's.
WireToError earlier_conversions[LastExtensionError + 1];

// Whether the X resource is one this client made: its windows and their
// drawables, which the X server names out of the client's own range.
bool is_own_resource(Display* display, XID resource) {
  const auto* own = reinterpret_cast<const _XDisplay*>(display);
  return (resource & ~own->resource_mask) == own->resource_base;
}

// The errors that say that the resource they name does not exist: a window,
// a drawable, a pixmap, a graphics context made for a window already gone,
// or a resource of an extension (the pictures of the rendering extension,
// whose errors come after the core ones).
constexpr int kCoreGoneResourceErrors[] = {BadWindow, BadPixmap, BadDrawable, BadGC};

// A top-level window another program destroyed (a window manager's kill,
// xdotool windowclose) is gone from the X server, with the windows and
// drawables within it, before GTK learns of it: the requests GTK and the web
// view make about them meanwhile fail. Whichever error handler is in place
// then would end the process: Xlib's and GDK's own, and GDK puts its own in
// place of any other while it traps the errors of a request, so that an
// error of an earlier request arriving meanwhile ends the process too. The
// errors about the program's own resources are therefore dropped as Xlib
// reads them off the wire, before any handler is chosen; GTK then destroys
// the window as a close does. Every other error goes on as before.
Bool convert_x_error(Display* display, XErrorEvent* error, xError* wire) {
  if (is_own_resource(display, error->resourceid)) return False;
  return earlier_conversions[error->error_code](display, error, wire);
}
#endif

}  // namespace

void let_pass_x_errors_of_gone_windows() {
#ifdef GDK_WINDOWING_X11
  static bool installed = false;
  if (installed || !GDK_IS_X11_DISPLAY(gdk_display_get_default())) return;
  installed = true;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  auto install = [display](int code) { earlier_conversions[code] = XESetWireToError(display, code, convert_x_error); };
  for (int code : kCoreGoneResourceErrors) install(code);
  for (int code = FirstExtensionError; code <= LastExtensionError; ++code) install(code);
#endif
}

GtkWidget* new_window(const WindowSpec& spec) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), spec.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), spec.width, spec.height);
  if (!spec.resizable) gtk_widget_set_size_request(window, spec.width, spec.height);
  gtk_window_set_resizable(GTK_WINDOW(window), spec.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), spec.decorations);
  if (spec.min_width > 0 || spec.min_height > 0) {
    GdkGeometry geometry{};
    geometry.min_width = spec.min_width;
    geometry.min_height = spec.min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  if (spec.centered) gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  if (!spec.background.empty()) paint_background(window, spec.background);
  return window;
}

void show_now(GtkWidget* window) {
  // Another program may destroy the window while it is shown here.
  g_object_ref(window);
  bool drawn = false;
  gulong handler = g_signal_connect(window, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return FALSE;
  }), &drawn);
  gtk_widget_show(window);
  // Until the event loop runs, nobody answers the display server's request to
  // paint the window; it is answered here, so that the window is on screen
  // drawn rather than as an empty frame.
  const gint64 give_up = g_get_monotonic_time() + kLongestFirstDraw.count();
  while (!drawn && g_get_monotonic_time() < give_up) g_main_context_iteration(nullptr, FALSE);
  g_signal_handler_disconnect(window, handler);
  gdk_display_flush(gtk_widget_get_display(window));
  g_object_unref(window);
}

}  // namespace quorin
