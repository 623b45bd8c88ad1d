#include "updater/installer_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

extern char** environ;

namespace quorin {
namespace {

constexpr const char* kFolderTemplate = "quorin-kvt-update-XXXXXX";
constexpr const char* kInstallerName = "quorin-kvt-installer";
// Variables through which a program is driven or inspected from outside: the
// test build's automation and the web engine's remote inspector, which
// WebKitWebDriver also drives through. The installer is given none of them.
constexpr std::array<std::string_view, 2> kWithheldVariables = {"QUORIN_AUTOMATION", "WEBKIT_INSPECTOR_"};
// The installer gets the standard input, output and error, and nothing else
// this program holds open.
constexpr int kFirstWithheldDescriptor = 3;

Failure launch_failure(int error) { return fail(std::string("Unable to start the update installer: ") + std::strerror(error)); }

Status write_executable(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0700);
  if (fd < 0) return launch_failure(errno);
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      int error = errno;
      ::close(fd);
      return launch_failure(error);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) return launch_failure(errno);
  return {};
}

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

Status start_installer(const std::string& package) {
  std::string folder = (std::filesystem::temp_directory_path() / kFolderTemplate).string();
  if (::mkdtemp(folder.data()) == nullptr) return launch_failure(errno);
  std::string path = folder + "/" + kInstallerName;
  if (Status written = write_executable(path, package); !written) return written;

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
