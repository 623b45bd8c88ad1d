#pragma once
// What a folder listing needs of a saved copy: its envelope and the business
// name in its state. Read with the JSON reader's event interface, so a copy of
// a large workspace is never held in memory whole.

#include <cstdio>
#include <optional>
#include <string>

#include "base/json.h"

namespace quorin {

struct CopyEnvelope {
  Json exported_at;                 // as written in the file; null when absent
  Json format;                      // null when absent
  Json managed_by;                  // null when absent
  Json source_business;             // null when absent
  std::string business_name;        // state.settings.name when a text, else empty
};

// The envelope of a whole JSON text read from the file, or none when the file
// is not one JSON value (as the DOM reader would refuse it). Where a member
// occurs twice the last one counts, as for the DOM reader.
std::optional<CopyEnvelope> read_copy_envelope(std::FILE* file);

// The same from a parsed copy.
CopyEnvelope copy_envelope_of(const Json& copy);

}  // namespace quorin
