/*
 * Works out folder paths from the environment, the user database and /proc, without creating or
 * checking any of them.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quorin {

Result<std::filesystem::path> user_data_root() {
  // A relative or empty XDG_DATA_HOME counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::filesystem::path(xdg);
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    // Without a usable HOME the user database supplies it, and may itself hold none, hence the
    // second check.
    if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir;
  }
  if (!home || !home[0]) return fail("Unable to resolve the per-user data folder: no home folder is set");
  return std::filesystem::path(home) / ".local" / "share";
}

Result<std::filesystem::path> application_data_folder(const std::string& identifier) {
  auto root = user_data_root();
  if (!root.ok()) return root.failure();
  return *root / identifier;
}

Result<std::filesystem::path> maker_data_folder() {
  auto root = user_data_root();
  if (!root.ok()) return root.failure();
  return *root / "Quorin" / "KVT";
}

std::optional<std::filesystem::path> program_folder() {
  std::error_code error;
  // The link names the running program file itself, so neither the working folder nor PATH
  // matters.
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return program.parent_path();
}

}  // namespace quorin
