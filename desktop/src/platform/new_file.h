#pragma once
// Files that are written once and never replaced: the bytes go to a
// temporary file in the target's folder, are flushed to the disk, and the
// temporary file is hard-linked to the target name, which fails when the name
// is taken. Of several writers racing for one name exactly one succeeds, and a
// reader never sees a partly written file.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace quorin {

struct PlacedFile {
  enum class Outcome {
    Created,        // this call's bytes are the file now
    AlreadyExists,  // a file was in place; it is left as it was
    WriteFailed,    // the temporary file could not be written
    LinkFailed,     // the link failed for another reason than a file in place
  };
  Outcome outcome;
  std::string error;  // the system's text for the two failures
};

// Creates `target` with `bytes` and the permission bits `mode` unless a file
// of that name exists. The temporary file ("<uuid>.tmp") is always removed.
PlacedFile place_new_file(const std::filesystem::path& target, std::string_view bytes, mode_t mode);

}  // namespace quorin
