#include "main/end_signals.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "main/launch.h"
#include "platform/modal_boxes.h"

namespace quorin {
namespace {

// Ends as the main window's end does: the main window goes, and with it
// every dialog shown for it is answered as cancelled (a save dialog's waiting
// thread is freed before the program's end waits for it); the questions and
// error boxes are answered No.
gboolean on_end_signal(gpointer data) {
  auto& app = *static_cast<Application*>(data);
  if (void* main = app.native_window(kMainLabel)) gtk_widget_destroy(GTK_WIDGET(main));
  answer_open_boxes_no();
  app.request_exit(0);
  return G_SOURCE_CONTINUE;
}

}  // namespace

EndSignals::EndSignals(Application& app) {
  for (int signal : kEndSignals) sources_.push_back(g_unix_signal_add(signal, on_end_signal, &app));
}

EndSignals::~EndSignals() {
  for (guint source : sources_) g_source_remove(source);
}

}  // namespace quorin
