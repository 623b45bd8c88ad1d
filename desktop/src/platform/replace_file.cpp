#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/flush_folder.h"
#include "base/random.h"

namespace quorin {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask

Failure system_failure(int error) { return fail(std::strerror(error)); }

// Writes every byte; the errno of the first fault, or 0.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// Refuses an entry at the target that may not be replaced; `existing` is
// its own metadata, a link's rather than that of the file it names.
Status check_replaceable(const std::filesystem::path& target, const struct stat& existing) {
  if (S_ISDIR(existing.st_mode)) return system_failure(EISDIR);
  if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) return fail(kNotARegularFileMessage);
  struct stat folder {};
  if (::stat(folder_of(target).c_str(), &folder) != 0) return system_failure(errno);
  // Another user's entry in a shared folder such as /tmp may have been put
  // there for the owner to save over; root would pass the system's own check.
  if ((folder.st_mode & S_ISVTX) && existing.st_uid != ::geteuid()) return fail(kOtherUsersFileMessage);
  return {};
}

}  // namespace

Status write_file_replacing(const std::filesystem::path& target, std::string_view bytes) {
  struct stat existing {};
  bool replacing = ::lstat(target.c_str(), &existing) == 0;
  if (replacing) {
    if (Status replaceable = check_replaceable(target, existing); !replaceable) return replaceable;
  }
  // A link being replaced lends the new file no permissions of its own.
  if (replacing && S_ISLNK(existing.st_mode)) replacing = false;

  // A short name of its own, so that a target name near the length limit
  // still leaves room for it.
  std::filesystem::path temporary = target.parent_path() / (".quorin-" + random_token_hex().substr(0, 16) + ".tmp");
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return system_failure(errno);

  int error = write_all(fd, bytes);
  if (error == 0 && replacing && ::fchmod(fd, existing.st_mode & 07777) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return system_failure(error);
  }
  flush_folder(target.parent_path());
  return {};
}

}  // namespace quorin
