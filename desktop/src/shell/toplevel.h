#pragma once
// A toplevel window as a window spec asks, before any web view is put in it.
// Kept apart from the rest of the shell so that the program file can put the
// splash window on screen without loading the web engine.

#include <gtk/gtk.h>

#include "shell/app.h"

namespace quorin {

// Title, size, resizing, decorations, placement and background of `spec`;
// not shown.
GtkWidget* new_window(const WindowSpec& spec);

// Shows the window and has it painted before returning (for at most a
// quarter of a second), since the event loop may not run for a while yet.
void show_now(GtkWidget* window);

}  // namespace quorin
