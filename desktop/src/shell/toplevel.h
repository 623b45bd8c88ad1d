#pragma once
// A toplevel window as a window spec asks, before any web view is put in it.
// Kept apart from the rest of the shell so that the program file can put the
// splash window on screen without loading the web engine.

#include <gtk/gtk.h>

#include "shell/app.h"

namespace quorin {

// Has the X errors about the program's own windows that another program
// destroyed (a window manager's kill, xdotool windowclose) let pass rather
// than end the process, as GDK would, before the program's own end; GTK then
// destroys the window as a close does. Once the display is open, before any
// window shows.
void let_pass_x_errors_of_gone_windows();

// Title, size, resizing, decorations, placement and background of `spec`;
// not shown.
GtkWidget* new_window(const WindowSpec& spec);

// Shows the window and has it painted before returning (for at most a
// quarter of a second), since the event loop may not run for a while yet.
void show_now(GtkWidget* window);

}  // namespace quorin
