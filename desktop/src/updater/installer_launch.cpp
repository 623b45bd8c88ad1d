#include "updater/installer_launch.h"

#include <spawn.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace quorin {
namespace {

// Variables through which a program is driven or inspected from outside: the
// test build's automation and the web engine's remote inspector, which
// WebKitWebDriver also drives through. The installer is given none of them.
constexpr std::array<std::string_view, 2> kWithheldVariables = {"QUORIN_AUTOMATION", "WEBKIT_INSPECTOR_"};
// The installer gets the standard input, output and error, and nothing else
// this program holds open.
constexpr int kFirstWithheldDescriptor = 3;

Failure launch_failure(int error) { return fail(std::string("Unable to start the update installer: ") + std::strerror(error)); }

// This program's environment without the withheld variables (any whose name
// begins with one of them).
std::vector<char*> installer_environment() {
  std::vector<char*> kept;
  for (char** entry = environ; *entry; ++entry) {
    std::string_view variable(*entry);
    std::string_view name = variable.substr(0, variable.find('='));
    bool withheld = false;
    for (std::string_view prefix : kWithheldVariables) withheld = withheld || name.starts_with(prefix);
    if (!withheld) kept.push_back(*entry);
  }
  kept.push_back(nullptr);
  return kept;
}

}  // namespace

Status start_installer(const std::filesystem::path& installer) {
  std::string path = installer.string();
  char* argv[] = {path.data(), nullptr};
  std::vector<char*> environment = installer_environment();
  posix_spawn_file_actions_t actions;
  int error = ::posix_spawn_file_actions_init(&actions);
  if (error != 0) return launch_failure(error);
  error = ::posix_spawn_file_actions_addclosefrom_np(&actions, kFirstWithheldDescriptor);
  pid_t child = 0;
  if (error == 0) error = ::posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environment.data());
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return launch_failure(error);
  return {};
}

}  // namespace quorin
