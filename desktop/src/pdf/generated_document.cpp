/*
 * Writes a document as JSON text by hand, one decimal number per byte.
 */
#include "pdf/generated_document.h"

#include "base/json.h"

namespace quorin {

std::string generated_document_json_text(const GeneratedDocument& document) {
  std::string text = "[" + write_json(Json(document.file_name)) + ",[";
  // Each byte takes at most three digits and a comma; two brackets close the text.
  text.reserve(text.size() + document.bytes.size() * 4 + 2);
  char digits[4];
  for (size_t i = 0; i < document.bytes.size(); ++i) {
    if (i > 0) text.push_back(',');
    unsigned value = static_cast<unsigned char>(document.bytes[i]);
    int length = 0;
    if (value >= 100) digits[length++] = static_cast<char>('0' + value / 100);
    // The remainder keeps inner zeros: 105 gives 1, 0, 5.
    if (value >= 10) digits[length++] = static_cast<char>('0' + value / 10 % 10);
    digits[length++] = static_cast<char>('0' + value % 10);
    text.append(digits, length);
  }
  text.append("]]");
  return text;
}

}  // namespace quorin
