#pragma once
// Where a web view may go. It shows the embedded interface alone: a page
// reached any other way could call the bridge or show content that is not
// ours. The one exception is a link the user presses to a "data:" address,
// the page's own bytes (an attachment): it is saved as a download, under the
// name the link gives it, and never shown; nothing is fetched for it. A
// script's click on such a link is no press of the user's.

#include <string_view>

namespace quorin {

// The address every page of the interface lives under.
inline constexpr std::string_view kPageOrigin = "quorin://localhost/";

enum class Navigation { Load, Download, Refuse };

// A navigation of a frame to `uri`, started by the user's press of a link or not.
Navigation decide_navigation(std::string_view uri, bool link_press);

// Whether a download of `uri` may go ahead: only the page's own bytes are
// saved, never anything fetched from elsewhere.
bool may_download(std::string_view uri);

}  // namespace quorin
