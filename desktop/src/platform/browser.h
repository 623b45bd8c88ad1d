#pragma once
// Opens an address in the user's default web browser.

#include <string>

#include "base/result.h"

namespace quorin {

inline constexpr const char* kBrowserUnavailableMessage = "Unable to open your browser. Please try again.";

// Hands an https address to the desktop's default handler (no shell is
// involved) and does not wait for the browser. The browser gets only the
// standard descriptors and none of the automation or remote-inspector
// variables (see base/child_environment.h). Any other address, or a
// desktop that cannot start a browser, fails with "Unable to open your
// browser. Please try again."
Status open_in_browser(const std::string& url);

}  // namespace quorin
