#pragma once
// Starting a verified update package from its private folder (see
// package_file.h) as the program starts every other (base/child_programs.h):
// directly, without a shell, from default signals, with only the standard
// input, output and error open, and with the environment this program was
// given, less the variables that let a program be driven or inspected from
// outside.

#include <filesystem>

#include "base/result.h"

namespace quorin {

// Fails with "Unable to start the update installer: <reason>".
Status start_installer(const std::filesystem::path& installer);

}  // namespace quorin
