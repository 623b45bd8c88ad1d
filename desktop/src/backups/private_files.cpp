/*
 * Replaces a file by writing the new bytes under a temporary name in the same folder and renaming
 * that over the target, so a reader finds either the old content or the new. The inner steps
 * return the bare system error and the outer function adds the path. Temporaries left by a process
 * that died midway are recognised by name and cleared by age.
 */
#include "backups/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "base/encoding.h"
#include "base/flush_folder.h"
#include "base/random.h"
#include "base/regular_file.h"

namespace quorin {
namespace {

constexpr mode_t kPrivateFileMode = 0600;
constexpr size_t kTemporarySuffixBytes = 4;

// Closes the descriptor when it goes out of scope.
struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than asked, so the loop goes on with the rest; an interrupted
    // call is simply repeated.
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

std::filesystem::path temporary_path(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  // A target policy.json gives policy.json.1a2b3c4d.tmp; one ending in .unreadable loses that
  // ending and still gets .json., which is_temporary_name looks for.
  temporary.replace_extension("json." + to_hex(random_bytes(kTemporarySuffixBytes)) + ".tmp");
  return temporary;
}

Status write_and_rename(const std::filesystem::path& temporary, const std::filesystem::path& target,
                        std::string_view bytes) {
  FileDescriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode)};
  if (file.fd < 0) return fail(system_error_text(errno));
  if (Status written = write_all(file.fd, bytes); !written) return written;
  // The bytes must reach the disk before the rename, or a crash could leave the target's name on
  // an empty or partial file.
  if (::fsync(file.fd) != 0) return fail(system_error_text(errno));
  int closed = ::close(file.fd);
  // Cleared even when close failed, so the destructor does not close a number that may by then
  // belong to another open file.
  file.fd = -1;
  if (closed != 0) return fail(system_error_text(errno));
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(system_error_text(errno));
  flush_folder(target.parent_path());
  return {};
}

}  // namespace

std::string system_error_text(int error_number) { return std::strerror(error_number); }

bool is_temporary_name(std::string_view name) {
  constexpr std::string_view kJson = ".json.";
  constexpr std::string_view kTmp = ".tmp";
  constexpr size_t kHexDigits = kTemporarySuffixBytes * 2;
  // At least 19 characters: 6 for .json., 8 hex digits, 4 for .tmp and one for the stem before
  // them.
  if (name.size() < kJson.size() + kHexDigits + kTmp.size() + 1 || !name.ends_with(kTmp)) return false;
  name.remove_suffix(kTmp.size());
  const std::string_view hex = name.substr(name.size() - kHexDigits);
  if (hex.find_first_not_of("0123456789abcdef") != std::string_view::npos) return false;
  name.remove_suffix(kHexDigits);
  return name.ends_with(kJson);
}

void remove_ended_temporaries(const std::filesystem::path& folder, int64_t now_seconds) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::filesystem::path& path = entry->path();
    if (!is_temporary_name(path.filename().string())) continue;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A file younger than 900 seconds may belong to a write still running and stays; a
    // modification time in the future gives a negative age and stays too.
    if (now_seconds - int64_t(info.st_mtim.tv_sec) >= kEndedTemporaryAge.count()) ::unlink(path.c_str());
  }
}

Status write_bytes_atomically(const std::filesystem::path& target, std::string_view bytes) {
  if (target.has_parent_path()) {
    if (Status created = create_private_folders(target.parent_path()); !created) {
      return fail("Unable to use the folder " + target.parent_path().string() + ": " + created.error());
    }
  }
  std::filesystem::path temporary = temporary_path(target);
  // The result is held so that the temporary is removed on failure too; after a successful rename
  // its name is gone and the unlink finds nothing.
  Status written = write_and_rename(temporary, target, bytes);
  ::unlink(temporary.c_str());
  if (!written) return fail("Unable to write " + target.string() + ": " + written.error());
  return {};
}

Status write_json_atomically(const std::filesystem::path& target, const Json& value) {
  std::string bytes;
  // The value is serialised in full before any file is touched, so one that cannot be written as
  // JSON leaves the target as it was.
  try {
    bytes = write_json(value);
  } catch (const Json::exception& error) {
    return fail(json_error_text(error));
  }
  return write_bytes_atomically(target, bytes);
}

Result<std::string> read_file_bytes(const std::filesystem::path& path) {
  Result<std::string> bytes = read_regular_file(path, LinkAtPath::Refuse);
  if (!bytes) return fail("Unable to read " + path.string() + ": " + bytes.error());
  return bytes;
}

Result<std::string> read_text_file(const std::filesystem::path& path) {
  Result<std::string> text = read_file_bytes(path);
  if (text && !is_valid_utf8(*text)) return fail(kInvalidUtf8Message);
  return text;
}

}  // namespace quorin
