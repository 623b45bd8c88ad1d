#include "platform/browser.h"

#include <gio/gio.h>

namespace quorin {

Status open_in_browser(const std::string& url) {
  if (!url.starts_with("https://")) return fail(kBrowserUnavailableMessage);
  GError* error = nullptr;
  gboolean launched = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
  if (error) g_error_free(error);
  if (!launched) return fail(kBrowserUnavailableMessage);
  return {};
}

}  // namespace quorin
