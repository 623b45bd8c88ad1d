#pragma once
// The system's folder for temporary files, as its own tools find it.

#include <filesystem>

#include "base/result.h"

namespace quorin {

// TMPDIR when it is set and not empty, else "/tmp". Fails with "Unable to use
// the temporary folder <folder>: <reason>" when that is not a folder, rather
// than choosing another the owner did not name.
Result<std::filesystem::path> temporary_folder();

}  // namespace quorin
