#include "updater/installer_launch.h"

#include <spawn.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/child_environment.h"

extern char** environ;

namespace quorin {
namespace {

// The installer gets the standard input, output and error, and nothing else
// this program holds open.
constexpr int kFirstWithheldDescriptor = 3;

Failure launch_failure(int error) { return fail(std::string("Unable to start the update installer: ") + std::strerror(error)); }

// This program's environment without the variables kept from the programs
// it starts.
std::vector<char*> installer_environment() {
  std::vector<char*> kept;
  for (char** entry = environ; *entry; ++entry) {
    if (!withheld_from_child_programs(*entry)) kept.push_back(*entry);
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
