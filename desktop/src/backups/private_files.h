#pragma once
// Files of the backups: the policy file and the backup copies hold the whole
// business, so folders made for them are 0700 and files 0600, and every file is
// replaced whole, never rewritten in place.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/private_folders.h"
#include "base/result.h"

namespace quorin {

inline constexpr const char* kInvalidUtf8Message = "stream did not contain valid UTF-8";

// Writes the bytes as they are to a temporary file beside the target, as
// write_json_atomically does below.
Status write_bytes_atomically(const std::filesystem::path& target, std::string_view bytes);

// Writes the value as compact JSON to a temporary file beside the target
// (the target's name with ".json" replaced by ".json.<8 hex digits>.tmp"),
// mode 0600, flushes it to the disk, renames it over the target and flushes
// the folder. A crash or failure at any point leaves the previous target
// whole. Fails with "Unable to use the folder <folder>: " or "Unable to write
// <target>: " and the operating system's error text of the first failed step;
// the temporary file is removed in every case.
Status write_json_atomically(const std::filesystem::path& target, const Json& value);

// The whole file's bytes, read as read_regular_file reads them: a link is not
// followed, nothing but a regular file is read, and none larger than the
// import limit. Fails with "Unable to read <path>: " and the fault's text.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

// The whole file as text, which must be UTF-8 ("stream did not contain valid
// UTF-8"); symbolic links are not followed. Fails as read_file_bytes does.
Result<std::string> read_text_file(const std::filesystem::path& path);

// A temporary file that was not written for this long belongs to a write
// that has ended: one cut off by a crash, a kill or a full disk.
inline constexpr std::chrono::seconds kEndedTemporaryAge{15 * 60};

// Whether the name is one write_json_atomically gives its temporary files.
bool is_temporary_name(std::string_view name);

// Removes the folder's temporary files (above) of writes that have ended, by
// the time given in seconds since the epoch; never follows a link, and goes
// on past what it cannot remove.
void remove_ended_temporaries(const std::filesystem::path& folder, int64_t now_seconds);

// The text of errno for a failed system call.
std::string system_error_text(int error_number);

}  // namespace quorin
