#pragma once
// What the document task answers: a suggested file name and the file's bytes.

#include <string>

namespace quorin {

struct GeneratedDocument {
  std::string file_name;
  std::string bytes;
};

// The compact JSON text in which a document crosses the IPC bridge: a
// two-element array, the file name and then the bytes as numbers from 0 to
// 255: ["WO-0012.pdf",[37,80,68,70,...]]. Written directly, because a report
// of many pages would take a JSON value per byte.
std::string generated_document_json_text(const GeneratedDocument& document);

}  // namespace quorin
