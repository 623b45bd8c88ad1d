#pragma once
// The one JSON value type of the native side. Objects keep their members in a
// std::map, so every object is written with its keys in byte order, and the
// writer is compact.

#include <nlohmann/json.hpp>
#include <string>

#include "base/result.h"

namespace quorin {

using Json = nlohmann::json;

// The deepest nesting of arrays and objects that a JSON text read by the
// program may have. Real records nest about a dozen levels; the limit keeps
// every recursive copy, comparison, dump and destruction of a value that came
// from outside far from the end of the stack.
inline constexpr int kMaxJsonDepth = 512;
inline constexpr const char* kJsonTooDeepMessage = "JSON nested deeper than 512 levels";

// Compact text with members sorted by key at every level.
std::string write_json(const Json& value);

// Parses a whole text; the failure carries json_error_text of the fault, or
// kJsonTooDeepMessage past kMaxJsonDepth, found before the value is built.
Result<Json> read_json(std::string_view text);

// The same with the library's parser callback (which may leave values out).
Result<Json> read_json(std::string_view text, const Json::parser_callback_t& keep);

// The user's text for a fault of the JSON reader or writer: the reader's
// description, then " at line L column C" when the fault has a place in the
// text read.
std::string json_error_text(const Json::exception& error);

}  // namespace quorin
