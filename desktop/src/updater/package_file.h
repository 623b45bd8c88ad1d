#pragma once
// Where a downloaded update package waits until its installer starts: a new
// private folder (0700) holding one file only its owner can read, write and
// run (0700). The bytes are written as they arrive; the folder and the file
// go away with this record unless the installer was started from them.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quorin {

class PackageFile {
 public:
  // Makes the folder under `parent` and the empty file in it. Fails with
  // "Unable to save the update: <reason>".
  static Result<PackageFile> create(const std::filesystem::path& parent);

  PackageFile(PackageFile&& other) noexcept;
  PackageFile& operator=(PackageFile&&) = delete;
  PackageFile(const PackageFile&) = delete;
  ~PackageFile();

  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& folder() const { return folder_; }

  // Appends the bytes. Fails with "Unable to save the update: <reason>".
  Status append(std::string_view bytes);
  // Flushes the file to disk and closes it, so that it can be read and run.
  Status finish();
  // The installer was started from the file: it stays where it is.
  void keep() { kept_ = true; }

 private:
  PackageFile(std::filesystem::path folder, std::filesystem::path path, int fd);

  std::filesystem::path folder_;
  std::filesystem::path path_;
  int fd_ = -1;
  bool kept_ = false;
};

// A package folder not written for this long belongs to a download that was
// cut off (a crash, a kill, a power cut) or to an installer started long ago.
inline constexpr std::chrono::hours kEndedPackageAge{1};

// Removes the package folders under `parent` that are this user's and whose
// folder and files were last written kEndedPackageAge or more before
// `now_seconds` (seconds since the epoch). Never follows a link, and goes on
// past what it cannot remove.
void remove_ended_packages(const std::filesystem::path& parent, int64_t now_seconds);

}  // namespace quorin
