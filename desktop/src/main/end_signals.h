#pragma once
// The signals by which a desktop, a terminal or the system asks a program to
// end (SIGTERM, SIGINT, SIGHUP) end this one as its main window's end does:
// the dialogs and questions shown are answered, the event loop ends and the
// program's own end follows, so that the threads under way stop and what
// they made for the moment (an update's downloaded package) goes with them.

#include <glib.h>

#include <csignal>
#include <vector>

#include "shell/app.h"

namespace quorin {

inline constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// While it lives, each of the signals ends `app`'s event loop with exit code 0.
class EndSignals {
 public:
  explicit EndSignals(Application& app);
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;
  ~EndSignals();

 private:
  std::vector<guint> sources_;
};

}  // namespace quorin
