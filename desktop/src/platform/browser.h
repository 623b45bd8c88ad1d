#pragma once
// Opens an address in the user's default web browser.

#include <string>

#include "base/result.h"

namespace quorin {

inline constexpr const char* kBrowserUnavailableMessage = "Unable to open your browser. Please try again.";

// Hands an https address to the desktop's default handler for https, started
// as every program this one starts is (base/child_programs.h), and does
// not wait for the browser. Any other address, or a desktop that cannot
// start a browser, fails with "Unable to open your browser. Please try
// again."
Status open_in_browser(const std::string& url);

}  // namespace quorin
