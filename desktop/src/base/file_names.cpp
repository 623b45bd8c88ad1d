#include "base/file_names.h"

#include "base/encoding.h"

namespace quorin {
namespace {

std::string_view last_component(std::string_view name) {
  const size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string_view without_trailing_dots(std::string_view name) {
  while (name.ends_with('.')) name.remove_suffix(1);
  return name;
}

}  // namespace

std::optional<std::string_view> file_extension(std::string_view name) {
  name = last_component(name);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
  return name.substr(dot + 1);
}

bool has_extension(std::string_view name, std::string_view extension) {
  const std::optional<std::string_view> own = file_extension(name);
  return own && equal_ignoring_ascii_case(*own, extension);
}

bool is_bare_extension(std::string_view name, std::string_view extension) {
  name = without_trailing_dots(last_component(name));
  return !extension.empty() && name.size() == extension.size() + 1 && name.front() == '.' &&
         equal_ignoring_ascii_case(name.substr(1), extension);
}

std::string with_extension(std::string_view name, std::string_view extension) {
  if (extension.empty()) return std::string(name);
  const std::string_view trimmed = without_trailing_dots(name);
  if (file_extension(trimmed) || is_bare_extension(trimmed, extension)) return std::string(trimmed);
  return std::string(trimmed) + "." + std::string(extension);
}

}  // namespace quorin
