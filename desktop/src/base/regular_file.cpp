/*
 * Opens a path, checks what was opened through its descriptor, then reads it to the end under a
 * size limit. A failure leaves its cause in errno, which closing the descriptor must not disturb.
 */
#include "base/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorin {
namespace {

constexpr size_t kReadPieceBytes = 64 * 1024;

Failure failed_with(int error, const char* text = nullptr) {
  // Built before errno is set, since making the text may itself change errno.
  const std::string message = text ? text : std::strerror(error);
  errno = error;
  return fail(message);
}

}  // namespace

// The source is left with -1, so only one of the two closes the descriptor.
OpenFile::OpenFile(OpenFile&& other) noexcept : fd(other.fd), info(other.info) { other.fd = -1; }

OpenFile::~OpenFile() {
  if (fd < 0) return;
  // A close may overwrite errno, which the caller reads after a failed open or read has already
  // dropped the file.
  const int error = errno;
  ::close(fd);
  errno = error;
}

Result<OpenFile> open_regular_file(const std::filesystem::path& path, LinkAtPath link) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer that may never come.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  // Refuses a link only as the last part of the path; links among its folders are still followed.
  if (link == LinkAtPath::Refuse) flags |= O_NOFOLLOW;
  OpenFile file;
  file.fd = ::open(path.c_str(), flags);
  if (file.fd < 0) return failed_with(errno);
  // Asks the descriptor, not the path, so the checks hold for the opened file even if the name is
  // replaced meanwhile.
  if (::fstat(file.fd, &file.info) != 0) return failed_with(errno);
  if (S_ISDIR(file.info.st_mode)) return failed_with(EISDIR);
  if (!S_ISREG(file.info.st_mode)) return failed_with(EINVAL, kNotARegularFileMessage);
  return file;
}

Result<std::string> read_open_file(const OpenFile& file, size_t largest) {
  if (static_cast<unsigned long long>(file.info.st_size) > largest) return failed_with(EFBIG);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(file.info.st_size));
  char piece[kReadPieceBytes];
  while (true) {
    const ssize_t count = ::read(file.fd, piece, sizeof piece);
    if (count < 0) {
      // A signal came before any byte was read; the same read is tried again.
      if (errno == EINTR) continue;
      return failed_with(errno);
    }
    if (count == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() + static_cast<size_t>(count) > largest) return failed_with(EFBIG);
    bytes.append(piece, static_cast<size_t>(count));
  }
  return bytes;
}

Result<std::string> read_regular_file(const std::filesystem::path& path, LinkAtPath link, size_t largest) {
  Result<OpenFile> file = open_regular_file(path, link);
  if (!file) return file.failure();
  return read_open_file(*file, largest);
}

}  // namespace quorin
