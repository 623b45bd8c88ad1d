#pragma once
// Reading a whole file that the program did not just write itself: anyone
// who can write its folder may have put a FIFO, a device or a huge sparse
// file under its name, and a read of any of those would hold its thread for
// good or fill the memory. So the file is opened without waiting for a
// writer, must be a regular file once open, and is read only up to a limit.

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/result.h"

namespace quorin {

// The largest file read: a backup copy's import limit (120 MiB), which every
// file the program reads stays far below.
inline constexpr size_t kLargestReadFileBytes = size_t{120} * 1024 * 1024;

inline constexpr const char* kNotARegularFileMessage = "Not a regular file";

enum class LinkAtPath { Follow, Refuse };

// A file opened for reading, closed when this goes; `info` is its metadata
// as of the open.
struct OpenFile {
  int fd = -1;
  struct stat info {};
  OpenFile() = default;
  OpenFile(OpenFile&& other) noexcept;
  OpenFile& operator=(OpenFile&&) = delete;
  ~OpenFile();
};

// Opens the file without waiting for a writer; fails as read_regular_file
// does below when it is not a regular file.
Result<OpenFile> open_regular_file(const std::filesystem::path& path, LinkAtPath link);

// The rest of an open file's bytes, failing as read_regular_file does when
// there are more than `largest`.
Result<std::string> read_open_file(const OpenFile& file, size_t largest = kLargestReadFileBytes);

// The whole file's bytes. Fails with the system's text of the fault, with
// kNotARegularFileMessage, or with the system's text for EFBIG when the file
// holds more than `largest` bytes; errno then tells the cause (ENOENT when
// there is no file, ELOOP for a refused link, EISDIR for a folder, EINVAL for
// another file that is not regular, EFBIG for a file too large).
Result<std::string> read_regular_file(const std::filesystem::path& path, LinkAtPath link,
                                      size_t largest = kLargestReadFileBytes);

}  // namespace quorin
