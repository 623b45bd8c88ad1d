#pragma once
// Per-user and program folders.

#include <filesystem>
#include <optional>

#include "base/result.h"

namespace quorin {

// $XDG_DATA_HOME (default ~/.local/share): the per-user data root.
Result<std::filesystem::path> user_data_root();

// The application's per-user folder: the data root joined with `identifier`.
Result<std::filesystem::path> application_data_folder(const std::string& identifier);

// The maker's per-user folder: the data root joined with "Quorin/KVT".
Result<std::filesystem::path> maker_data_folder();

// The folder that holds the running program file; none when unknown.
std::optional<std::filesystem::path> program_folder();

}  // namespace quorin
