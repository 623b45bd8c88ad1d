#pragma once
// What the document task answers: a suggested file name and the file's bytes.

#include <string>

#include "base/json.h"

namespace quorin {

struct GeneratedDocument {
  std::string file_name;
  std::string bytes;
};

// The form in which a document crosses the IPC bridge: a two-element array,
// the file name and then the bytes as numbers from 0 to 255.
Json generated_document_json(const GeneratedDocument& document);

}  // namespace quorin
