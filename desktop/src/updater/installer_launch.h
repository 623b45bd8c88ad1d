#pragma once
// Starting a verified update package, from its private folder (see
// package_file.h), directly with posix_spawn, without a shell, with only the
// standard input, output and error open and without the variables that let a
// program be driven or inspected from outside (automation, the web engine's
// remote inspector).

#include <filesystem>

#include "base/result.h"

namespace quorin {

// Fails with "Unable to start the update installer: <reason>".
Status start_installer(const std::filesystem::path& installer);

}  // namespace quorin
