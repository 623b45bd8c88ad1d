#pragma once
// Writes a whole file so that its old contents stay until the new ones are
// complete: the bytes go to a temporary file in the same folder, are flushed
// to the disk and the temporary file is renamed over the target, the folder
// flushed after it. A replaced file keeps its permission bits.
//
// The owner chose a name, not where a link at that name leads: a symbolic
// link at the target is itself replaced and the file it names is left as it
// was, and nothing is ever written through one. Only a regular file or a link
// is replaced, and in a folder with the sticky bit (such as /tmp) only one
// that belongs to this user.

#include <filesystem>
#include <string_view>

#include "base/regular_file.h"
#include "base/result.h"

namespace quorin {

inline constexpr const char* kOtherUsersFileMessage = "Operation not permitted";

// Fails with the system's description of the fault, with
// kNotARegularFileMessage or with kOtherUsersFileMessage; the target is then as it was and no temporary file is left
// behind.
Status write_file_replacing(const std::filesystem::path& target, std::string_view bytes);

}  // namespace quorin
