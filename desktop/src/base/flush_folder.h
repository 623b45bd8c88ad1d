#pragma once
// Makes a rename or link in a folder durable: the folder's entry reaches the
// disk as the file's bytes already have.

#include <filesystem>

namespace quorin {

// Flushes `folder` ("." when empty) to the disk; a folder that cannot be
// opened or flushed is left as it is, for the file itself is in place.
void flush_folder(const std::filesystem::path& folder);

}  // namespace quorin
