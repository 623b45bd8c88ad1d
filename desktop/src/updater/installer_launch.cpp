#include "updater/installer_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

extern char** environ;

namespace quorin {
namespace {

constexpr const char* kFolderTemplate = "quorin-kvt-update-XXXXXX";
constexpr const char* kInstallerName = "quorin-kvt-installer";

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

}  // namespace

Status start_installer(const std::string& package) {
  std::string folder = (std::filesystem::temp_directory_path() / kFolderTemplate).string();
  if (::mkdtemp(folder.data()) == nullptr) return launch_failure(errno);
  std::string path = folder + "/" + kInstallerName;
  if (Status written = write_executable(path, package); !written) return written;

  char* argv[] = {path.data(), nullptr};
  pid_t child = 0;
  int error = ::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) return launch_failure(error);
  return {};
}

}  // namespace quorin
