#pragma once
// A file marked immutable (chattr +i) for as long as the mark lives: no one,
// root included, may write, rename or remove it. Setting the mark needs the
// right to (CAP_LINUX_IMMUTABLE) and a file system that keeps it; where it is
// refused, `why_not` says why and the test skips what needs it.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace quorin::testing {

class ImmutableFile {
 public:
  explicit ImmutableFile(const std::filesystem::path& file) : file_(file) {
    if (!change_mark(true)) why_not_ = "a file cannot be marked immutable here: " + why_not_;
  }
  ~ImmutableFile() {
    if (marked_) change_mark(false);
  }
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;

  bool marked() const { return marked_; }
  const std::string& why_not() const { return why_not_; }

 private:
  bool change_mark(bool on) {
    const int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed();
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!done) failed();
    ::close(fd);
    if (done) marked_ = on;
    return done;
  }
  bool failed() {
    why_not_ = std::strerror(errno);
    return false;
  }

  std::filesystem::path file_;
  bool marked_ = false;
  std::string why_not_;
};

}  // namespace quorin::testing
