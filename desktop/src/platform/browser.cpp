#include "platform/browser.h"

#include "base/child_programs.h"

namespace quorin {

Status open_in_browser(const std::string& url) {
  if (!url.starts_with("https://")) return fail(kBrowserUnavailableMessage);
  if (!start_address_handler(url)) return fail(kBrowserUnavailableMessage);
  return {};
}

}  // namespace quorin
