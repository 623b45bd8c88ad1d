/*
 * Holds one download in a fresh folder and clears away folders that earlier runs left behind. A
 * package is created, appended to, finished and, once its installer has started, kept; without
 * that last step the destructor deletes the folder. The descriptor and the kept flag carry the
 * ownership and move with the object. The sweep exists because a killed process runs no
 * destructor, and it picks folders by name, owner and age.
 */
#include "updater/package_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace quorin {
namespace {

constexpr std::string_view kFolderPrefix = "quorin-kvt-update-";
// The part of a package folder's name that mkdtemp fills in.
constexpr std::string_view kFolderRandomPart = "XXXXXX";
// 18 + 6 = 24 characters.
constexpr size_t kFolderNameSize = kFolderPrefix.size() + kFolderRandomPart.size();
constexpr const char* kInstallerName = "quorin-kvt-installer";

Failure save_failure(int error) { return fail(std::string("Unable to save the update: ") + std::strerror(error)); }

// The last write to the folder or to an entry in it, in seconds since the
// epoch; none when the folder is not this user's own folder.
std::optional<int64_t> last_written(const std::filesystem::path& folder) {
  struct stat info {};
  // lstat looks at the entry itself, so a symbolic link is not a directory here and gives none,
  // whatever it points to.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return std::nullopt;
  int64_t newest = info.st_mtime;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // Appending to a file changes the file's time but not the folder's, so without the entries a
    // long download still under way would look old.
    if (::lstat(entry.path().c_str(), &info) == 0) newest = std::max<int64_t>(newest, info.st_mtime);
  }
  if (error) return std::nullopt;
  return newest;
}

}  // namespace

void remove_ended_packages(const std::filesystem::path& parent, int64_t now_seconds) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != kFolderNameSize || !name.starts_with(kFolderPrefix)) continue;
    std::optional<int64_t> written = last_written(entry.path());
    // With a limit of 3600 seconds, a folder last written at 1000 stays at 4599 and goes from 4600
    // on. A time in the future gives a negative age and stays.
    if (!written || now_seconds - *written < std::chrono::seconds(kEndedPackageAge).count()) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

Result<PackageFile> PackageFile::create(const std::filesystem::path& parent) {
  // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
  // real folder name.
  std::string folder = (parent / (std::string(kFolderPrefix) + std::string(kFolderRandomPart))).string();
  if (::mkdtemp(folder.data()) == nullptr) return save_failure(errno);
  std::filesystem::path path = std::filesystem::path(folder) / kInstallerName;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0700);
  if (fd < 0) {
    // Saved first, because removing the folder can overwrite errno.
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
  // These two values make the destructor of the moved-from object do nothing; otherwise it would
  // close the descriptor and delete the folder now held by the new one.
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
    // Interrupted before a byte was written, so the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return save_failure(errno);
    // A write of zero bytes sets no errno, so a full disk is reported in its place.
    if (written == 0) return save_failure(ENOSPC);
    // A write may take fewer bytes than given; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

Status PackageFile::finish() {
  int fd = fd_;
  // Given up before anything can fail, so the destructor does not close the same number a second
  // time.
  fd_ = -1;
  if (::fsync(fd) != 0) {
    int error = errno;
    ::close(fd);
    return save_failure(error);
  }
  // Linux refuses to run a file that is open for writing, so this must come before the installer
  // starts.
  if (::close(fd) != 0) return save_failure(errno);
  return {};
}

}  // namespace quorin
