/*
 * Creates a file under its final name in one step, by linking a finished temporary file to it.
 * write_flushed must succeed before the link is tried, so the name never shows unflushed bytes.
 * The temporary file sits in the target's own folder because hard links cannot cross file systems.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/flush_folder.h"
#include "base/random.h"

namespace quorin {
namespace {

std::string system_error_text(int error) { return std::strerror(error); }

// Writes everything and flushes it to the disk; 0 or the errno value.
int write_flushed(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  int error = 0;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    written += static_cast<size_t>(n);
  }
  // open narrows the mode by the umask, 0644 to 0600 under 077; this sets the exact bits.
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // The first fault is the one reported; a close error counts only when nothing failed before it.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

PlacedFile place_new_file(const std::filesystem::path& target, std::string_view bytes, mode_t mode) {
  const std::filesystem::path folder = target.parent_path();
  const std::filesystem::path temporary = folder / (uuid_v4() + ".tmp");
  if (const int error = write_flushed(temporary, bytes, mode); error != 0) {
    ::unlink(temporary.c_str());
    return {PlacedFile::Outcome::WriteFailed, system_error_text(error)};
  }
  const int linked = ::link(temporary.c_str(), target.c_str());
  // Saved before the unlink below, which may overwrite errno.
  const int link_error = linked == 0 ? 0 : errno;
  ::unlink(temporary.c_str());
  if (linked == 0) {
    flush_folder(folder);
    return {PlacedFile::Outcome::Created, {}};
  }
  if (link_error == EEXIST) return {PlacedFile::Outcome::AlreadyExists, {}};
  return {PlacedFile::Outcome::LinkFailed, system_error_text(link_error)};
}


}  // namespace quorin
