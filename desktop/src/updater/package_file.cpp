#include "updater/package_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace quorin {
namespace {

constexpr const char* kFolderTemplate = "quorin-kvt-update-XXXXXX";
constexpr const char* kInstallerName = "quorin-kvt-installer";

Failure save_failure(int error) { return fail(std::string("Unable to save the update: ") + std::strerror(error)); }

}  // namespace

Result<PackageFile> PackageFile::create(const std::filesystem::path& parent) {
  std::string folder = (parent / kFolderTemplate).string();
  if (::mkdtemp(folder.data()) == nullptr) return save_failure(errno);
  std::filesystem::path path = std::filesystem::path(folder) / kInstallerName;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0700);
  if (fd < 0) {
    int error = errno;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return save_failure(error);
  }
  return PackageFile(folder, path, fd);
}

PackageFile::PackageFile(std::filesystem::path folder, std::filesystem::path path, int fd)
    : folder_(std::move(folder)), path_(std::move(path)), fd_(fd) {}

PackageFile::PackageFile(PackageFile&& other) noexcept
    : folder_(std::move(other.folder_)), path_(std::move(other.path_)), fd_(other.fd_), kept_(other.kept_) {
  other.fd_ = -1;
  other.kept_ = true;
}

PackageFile::~PackageFile() {
  if (fd_ >= 0) ::close(fd_);
  if (kept_ || folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

Status PackageFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return save_failure(errno);
    if (written == 0) return save_failure(ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

Status PackageFile::finish() {
  int fd = fd_;
  fd_ = -1;
  if (::fsync(fd) != 0) {
    int error = errno;
    ::close(fd);
    return save_failure(error);
  }
  if (::close(fd) != 0) return save_failure(errno);
  return {};
}

}  // namespace quorin
