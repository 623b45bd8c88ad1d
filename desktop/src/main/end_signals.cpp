#include "main/end_signals.h"

#include <glib-unix.h>

#include <csignal>

#include "platform/modal_boxes.h"

namespace quorin {
namespace {

gboolean on_end_signal(gpointer data) {
  answer_open_boxes_no();
  static_cast<Application*>(data)->request_exit(0);
  return G_SOURCE_CONTINUE;
}

}  // namespace

EndSignals::EndSignals(Application& app) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sources_.push_back(g_unix_signal_add(signal, on_end_signal, &app));
}

EndSignals::~EndSignals() {
  for (guint source : sources_) g_source_remove(source);
}

}  // namespace quorin
