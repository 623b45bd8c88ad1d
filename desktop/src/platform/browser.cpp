#include "platform/browser.h"

#include <gio/gio.h>

#include <string>
#include <string_view>

#include "base/child_environment.h"

namespace quorin {

Status open_in_browser(const std::string& url) {
  if (!url.starts_with("https://")) return fail(kBrowserUnavailableMessage);
  // The browser gets this program's environment without the variables kept
  // from the programs it starts; GIO starts it with only the standard
  // input, output and error open.
  GAppLaunchContext* context = g_app_launch_context_new();
  gchar** environment = g_get_environ();
  for (gchar** entry = environment; *entry; ++entry) {
    std::string_view variable(*entry);
    if (!withheld_from_child_programs(variable)) continue;
    g_app_launch_context_unsetenv(context, std::string(variable.substr(0, variable.find('='))).c_str());
  }
  g_strfreev(environment);
  GError* error = nullptr;
  gboolean launched = g_app_info_launch_default_for_uri(url.c_str(), context, &error);
  g_object_unref(context);
  if (error) g_error_free(error);
  if (!launched) return fail(kBrowserUnavailableMessage);
  return {};
}

}  // namespace quorin
