/*
 * Syncs a folder through a read-only descriptor of its own and reports no failure to the caller.
 */
#include "base/flush_folder.h"

#include <fcntl.h>
#include <unistd.h>

namespace quorin {

void flush_folder(const std::filesystem::path& folder) {
  // An empty path, as a bare file name's parent is, means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace quorin
