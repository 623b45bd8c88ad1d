/*
 * Starts the installer with no arguments and puts a fixed prefix before the reason for a failure.
 */
#include "updater/installer_launch.h"

#include "base/child_programs.h"

namespace quorin {

Status start_installer(const std::filesystem::path& installer) {
  if (Status started = start_program(installer, {}); !started) {
    return fail("Unable to start the update installer: " + started.error());
  }
  return {};
}

}  // namespace quorin
