#pragma once
// Tests that open windows get a private X server: the first call starts Xvfb
// on a free display, points DISPLAY at it and stops it when the process ends.

namespace quorin::testing {

// False when no X server could be started.
bool ensure_display();

}  // namespace quorin::testing
