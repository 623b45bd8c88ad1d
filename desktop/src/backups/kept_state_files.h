#pragma once
// The bytes of stored states that a restore replaced while no restore could
// take them back (a state the store could not read, or one whose copy no
// restore takes): kept as they were, in a file of their own, so that the
// owner may still mend them by hand. Such a file is never a backup copy: it
// is listed beside the copies, and nothing restores it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/json.h"

namespace quorin {

// The folders the bytes are kept in, in the order a restore tries them: the
// business's backup folder in use, its default one, then the data folder.
std::vector<std::filesystem::path> kept_state_folders(const std::filesystem::path& data_folder,
                                                      const std::string& business_id,
                                                      const std::string& policy_folder);

// "quorin-<id>-<time with "." and ":" as "-">-<8 hex digits>.unreadable".
std::string kept_state_name(const std::string& business_id, const std::string& run_time);

struct KeptStateFile {
  std::string name;
  std::filesystem::path folder;
  uint64_t size = 0;
  std::string kept_at;  // the time in its name, as RFC 3339 in UTC
};

// {folder, keptAt, name, size}.
Json kept_state_file_json(const KeptStateFile& file);

// The regular files of the business's kept_state_folders named as
// kept_state_name names them, newest first (by name, whose time sorts as
// written). Never fails: a folder that cannot be read holds none. A file kept
// in a folder the policy no longer names is not listed, as a copy is not.
std::vector<KeptStateFile> list_kept_state_files(const std::filesystem::path& data_folder,
                                                 const std::string& business_id, const std::string& policy_folder);

}  // namespace quorin
