#include "shell/navigation.h"

namespace quorin {
namespace {

// WebKit hands requests over with their scheme in lower case.
bool is_page_data(std::string_view uri) { return uri.starts_with("data:"); }

}  // namespace

Navigation decide_navigation(std::string_view uri, bool link_press) {
  if (uri.starts_with(kPageOrigin)) return Navigation::Load;
  if (link_press && is_page_data(uri)) return Navigation::Download;
  return Navigation::Refuse;
}

bool may_download(std::string_view uri) { return is_page_data(uri); }

}  // namespace quorin
