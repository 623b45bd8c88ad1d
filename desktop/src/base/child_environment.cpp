#include "base/child_environment.h"

#include <array>

namespace quorin {
namespace {

constexpr std::array<std::string_view, 2> kWithheldPrefixes = {"QUORIN_AUTOMATION", "WEBKIT_INSPECTOR_"};

}  // namespace

bool withheld_from_child_programs(std::string_view variable) {
  const std::string_view name = variable.substr(0, variable.find('='));
  for (std::string_view prefix : kWithheldPrefixes) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace quorin
