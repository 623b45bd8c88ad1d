#pragma once
// The one JSON value type of the native side. Objects keep their members in a
// std::map, so every object is written with its keys in byte order, and the
// writer is compact.

#include <nlohmann/json.hpp>
#include <string>

#include "base/result.h"

namespace quorin {

using Json = nlohmann::json;

// Compact text with members sorted by key at every level.
std::string write_json(const Json& value);

// Parses a whole text; the failure carries json_error_text of the fault.
Result<Json> read_json(std::string_view text);

// The user's text for a fault of the JSON reader or writer: the reader's
// description, then " at line L column C" when the fault has a place in the
// text read.
std::string json_error_text(const Json::exception& error);

}  // namespace quorin
