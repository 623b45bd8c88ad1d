#include "pdf/generated_document.h"

namespace quorin {

Json generated_document_json(const GeneratedDocument& document) {
  Json bytes = Json::array();
  bytes.get_ref<Json::array_t&>().reserve(document.bytes.size());
  for (unsigned char byte : document.bytes) bytes.push_back(byte);
  return Json::array({document.file_name, std::move(bytes)});
}

}  // namespace quorin
