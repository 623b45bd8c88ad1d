#pragma once
// Folders and files that hold the owner's data are the owner's alone: folders
// the program makes are 0700 and its store files 0600, so other local
// accounts can read neither the master-password hash nor the workspace.

#include <filesystem>
#include <string>

#include "base/result.h"

namespace quorin {

// Creates the folder and every missing ancestor, each new one with mode 0700;
// folders that exist keep their mode. Fails with the operating system's error
// text.
Status create_private_folders(const std::filesystem::path& folder);

// Takes read and write access away from group and others on the file, when it
// exists and is a regular file of this user (a symbolic link is left alone).
// Fails with the operating system's error text.
Status make_file_private(const std::filesystem::path& file);

}  // namespace quorin
