#include "updater/installer_launch.h"

#include <spawn.h>

#include <cerrno>
#include <cstring>
#include <string>

extern char** environ;

namespace quorin {
namespace {

Failure launch_failure(int error) { return fail(std::string("Unable to start the update installer: ") + std::strerror(error)); }

}  // namespace

Status start_installer(const std::filesystem::path& installer) {
  std::string path = installer.string();
  char* argv[] = {path.data(), nullptr};
  pid_t child = 0;
  int error = ::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) return launch_failure(error);
  return {};
}

}  // namespace quorin
