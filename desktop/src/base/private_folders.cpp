#include "base/private_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorin {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kOthersAccess = S_IRWXG | S_IRWXO;

Status system_failure() { return fail(std::strerror(errno)); }

// Whether the file is a regular file of this user that others can reach.
bool open_to_others(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & kOthersAccess) != 0;
}

}  // namespace

Status create_private_folders(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (part.empty() || part == "/") continue;
    if (::mkdir(partial.c_str(), kPrivateFolderMode) == 0 || errno == EEXIST) {
      struct stat info;
      if (::stat(partial.c_str(), &info) != 0) return system_failure();
      if (!S_ISDIR(info.st_mode)) return fail(std::strerror(ENOTDIR));
      continue;
    }
    return system_failure();
  }
  return {};
}

Status make_file_private(const std::filesystem::path& file) {
  // A file already private is not opened: closing a descriptor of a store
  // file would drop the locks this process's connections hold on it.
  struct stat seen;
  if (::lstat(file.c_str(), &seen) != 0) return errno == ENOENT ? Status{} : system_failure();
  if (!open_to_others(seen)) return {};
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ELOOP ? Status{} : system_failure();
  struct stat info;
  Status status;
  if (::fstat(fd, &info) != 0) {
    status = system_failure();
  } else if (open_to_others(info) && ::fchmod(fd, info.st_mode & ~kOthersAccess & 07777) != 0) {
    status = system_failure();
  }
  ::close(fd);
  return status;
}

}  // namespace quorin
