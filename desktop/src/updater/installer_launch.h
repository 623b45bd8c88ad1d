#pragma once
// Starting a verified update package: it is written to a new private folder
// (0700) as an executable only its owner can read, then run directly with
// posix_spawn, without a shell, with only the standard input, output and
// error open and without the variables that let a program be driven or
// inspected from outside (automation, the web engine's remote inspector).

#include <string>

#include "base/result.h"

namespace quorin {

// Fails with "Unable to start the update installer: <reason>".
Status start_installer(const std::string& package);

}  // namespace quorin
