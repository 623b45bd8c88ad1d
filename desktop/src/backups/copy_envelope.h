#pragma once
// What a folder listing needs of a saved copy: its envelope and the business
// name in its state. A copy holds a whole workspace, tens of megabytes, so
// listing one neither parses nor holds it: a scan reads it in pieces, checks
// that it is one JSON value (strings, arrays and objects closed, separators,
// numbers and literals where the grammar puts them, at most kMaxJsonDepth
// levels) and builds only the few values the listing shows. What lies inside
// strings is not checked there: reading the copy whole (read_saved_backup)
// does, before it is handed out or restored.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace quorin {

struct CopyEnvelope {
  Json exported_at;                 // as written in the file; null when absent
  Json format;                      // null when absent
  Json managed_by;                  // null when absent
  Json source_business;             // null when absent
  std::string business_name;        // state.settings.name when a text, else empty
};

// The envelope of the copy read from the open file, or none when it is not
// one JSON value as the scan checks it, or cannot be read. Where a member
// occurs twice the last one counts, as for the DOM reader.
std::optional<CopyEnvelope> read_copy_envelope(int fd);

// The same from a text in memory, taken in pieces of the given size as a
// file's are.
std::optional<CopyEnvelope> read_copy_envelope(std::string_view text, size_t piece_bytes = size_t{1} << 20);

// The same from a parsed copy.
CopyEnvelope copy_envelope_of(const Json& copy);

}  // namespace quorin
