#pragma once
// The page the browser shows when Google sends it back to the program: a
// self-contained HTML document that loads nothing.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorin {

// The headers the page is answered with.
std::vector<std::pair<std::string, std::string>> sign_in_page_headers();

// The page for a sign-in that succeeded or did not.
std::string render_sign_in_page(bool succeeded);

// The application icon, a 128 x 128 PNG image built into the program.
std::string_view application_icon_png();

}  // namespace quorin
