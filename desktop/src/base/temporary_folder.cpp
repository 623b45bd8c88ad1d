/*
 * Picks the folder from the environment and checks it with stat, so a link to a folder is
 * accepted. Whether files can be created there is not tested.
 */
#include "base/temporary_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quorin {

Result<std::filesystem::path> temporary_folder() {
  const char* configured = std::getenv("TMPDIR");
  const std::string folder = configured && *configured ? configured : "/tmp";
  struct stat found {};
  int error = ::stat(folder.c_str(), &found) == 0 ? 0 : errno;
  // A stat that succeeds sets no error, so this supplies the reason.
  if (error == 0 && !S_ISDIR(found.st_mode)) error = ENOTDIR;
  if (error != 0) return fail("Unable to use the temporary folder " + folder + ": " + std::strerror(error));
  return std::filesystem::path(folder);
}

}  // namespace quorin
