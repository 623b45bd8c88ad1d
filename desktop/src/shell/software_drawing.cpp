#include "shell/software_drawing.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "base/child_environment.h"

namespace quorin {
namespace {

constexpr std::pair<const char*, const char*> kSoftwareDrawingVariables[] = {
    {"GDK_GL", "disable"},
    {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
    {"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null"},
};

}  // namespace

bool has_render_node(const std::filesystem::path& device_folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(device_folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

bool use_software_drawing(const std::filesystem::path& device_folder) {
  if (has_render_node(device_folder)) return false;
  // The last argument keeps a value the user or a test runner set. The
  // programs this one starts draw as they would have.
  for (const auto& [name, value] : kSoftwareDrawingVariables) {
    remember_given_variable(name);
    setenv(name, value, 0);
  }
  return true;
}

}  // namespace quorin
