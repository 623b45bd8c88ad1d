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

// The deepest nesting of a workspace state that the store takes. A backup
// holds the state one level down in its file, and a restore hands that file
// to the program two levels further down in its message
// ({"command":...,"args":{"body":<the copy>}}), which is read within
// kMaxJsonDepth: a deeper state could be backed up but never restored.
inline constexpr int kMaxStateDepth = kMaxJsonDepth - 3;

// Compact text with members sorted by key at every level.
std::string write_json(const Json& value);

// Parses a whole text; the failure carries json_error_text of the fault, or
// kJsonTooDeepMessage past kMaxJsonDepth, found before the value is built.
Result<Json> read_json(std::string_view text);

// The same with the library's parser callback (which may leave values out).
Result<Json> read_json(std::string_view text, const Json::parser_callback_t& keep);

// The levels of arrays and objects that the deepest value of a JSON text lies
// in, its outermost container included: 0 for a text that opens none, 1 for
// "[]". Counted without parsing, up to a zero byte as the reader reads, for a
// text the reader has taken or the writer has written.
int json_nesting(std::string_view text);

// The user's text for a fault of the JSON reader or writer: the reader's
// description, then " at line L column C" when the fault has a place in the
// text read.
std::string json_error_text(const Json::exception& error);

}  // namespace quorin
