#include "main/window_events.h"

namespace quorin {

bool on_close_requested(Application&, const std::string&) { return true; }

void on_window_destroyed(Application& app, const std::string& label) {
  if (label == "main") app.request_exit(0);
}

}  // namespace quorin
