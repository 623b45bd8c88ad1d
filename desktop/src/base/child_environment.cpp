/*
 * Builds the variable list for started programs out of this process's own environment.
 * remember_given_variable stores a variable's earlier value under a prefixed name, and
 * child_environment later reads those records back, so the record must be made before the variable
 * is changed. The records live in environ itself, with no other state.
 */
#include "base/child_environment.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string_view>

extern char** environ;

namespace quorin {
namespace {

constexpr std::string_view kGivenPrefix = "QUORIN_GIVEN_";
constexpr std::array<std::string_view, 3> kWithheldPrefixes = {"QUORIN_AUTOMATION", "WEBKIT_INSPECTOR_", kGivenPrefix};

bool withheld(std::string_view name) {
  for (std::string_view prefix : kWithheldPrefixes) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

void remember_given_variable(const std::string& name) {
  const std::string record = std::string(kGivenPrefix) + name;
  const char* given = std::getenv(name.c_str());
  // The last argument keeps the first record.
  setenv(record.c_str(), given ? given : "", 0);
}

std::vector<std::string> child_environment() {
  // The recorded variables, by name, with what they were given.
  std::map<std::string, std::string, std::less<>> given;
  std::vector<std::string> kept;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable(*entry);
    const std::string_view name = variable.substr(0, variable.find('='));
    // The minimum keeps substr in range for an entry without "=", whose value is then empty.
    const std::string_view value = variable.substr(std::min(variable.size(), name.size() + 1));
    if (name.starts_with(kGivenPrefix)) given.emplace(name.substr(kGivenPrefix.size()), value);
    if (!withheld(name)) kept.emplace_back(variable);
  }
  // Done after the loop because a record may come later in environ than the variable it replaces.
  std::erase_if(kept, [&given](const std::string& variable) {
    return given.contains(std::string_view(variable).substr(0, variable.find('=')));
  });
  for (const auto& [name, value] : given) {
    // An empty record means the variable was not set, so it is left out; a withheld name stays
    // withheld even when it was recorded.
    if (!value.empty() && !withheld(name)) kept.push_back(name + "=" + value);
  }
  return kept;
}

}  // namespace quorin
