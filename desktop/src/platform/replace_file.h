#pragma once
// Writes a whole file so that its old contents stay until the new ones are
// complete: the bytes go to a temporary file in the same folder, are flushed
// to the disk and the temporary file is renamed over the target, the folder
// flushed after it. A replaced file keeps its permission bits. A symbolic
// link at the target is followed, so the file it names is replaced and the
// link stays, or is itself replaced by the new file, leaving the file it names
// as it was.

#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace quorin {

enum class LinkAtTarget { Follow, Replace };

// Fails with the system's description of the fault; the target is then as it
// was and no temporary file is left behind.
Status write_file_replacing(const std::filesystem::path& target, std::string_view bytes,
                            LinkAtTarget link = LinkAtTarget::Follow);

}  // namespace quorin
