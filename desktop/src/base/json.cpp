#include "base/json.h"

namespace quorin {

std::string write_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string json_error_text(const Json::exception& error) {
  std::string text = error.what();
  // Drop the library's "[json.exception.parse_error.101] " label.
  if (!text.empty() && text.front() == '[') {
    const size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  // "parse error at line 1, column 2: description" becomes
  // "description at line 1 column 2".
  constexpr std::string_view kPlace = "parse error at line ";
  if (text.starts_with(kPlace)) {
    const size_t comma = text.find(", column ", kPlace.size());
    const size_t colon = text.find(": ", kPlace.size());
    if (comma != std::string::npos && colon != std::string::npos && comma < colon) {
      const std::string line = text.substr(kPlace.size(), comma - kPlace.size());
      const std::string column = text.substr(comma + 9, colon - comma - 9);
      return text.substr(colon + 2) + " at line " + line + " column " + column;
    }
  }
  constexpr std::string_view kPlainParseError = "parse error: ";
  if (text.starts_with(kPlainParseError)) text.erase(0, kPlainParseError.size());
  return text;
}

Result<Json> read_json(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& error) {
    return fail(json_error_text(error));
  }
}

}  // namespace quorin
