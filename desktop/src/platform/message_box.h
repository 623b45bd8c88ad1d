#pragma once
// A modal error box with one OK button and no owner window, shown when a
// display is available; it returns once the user has dismissed it.

#include <string>

namespace quorin {

void show_error_box(const std::string& caption, const std::string& text);

}  // namespace quorin
