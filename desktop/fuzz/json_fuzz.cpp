// The JSON readers with their depth limit: whatever they accept is written,
// read back and written again to the same text, and both readers agree; the
// nesting counted in a text read or written is the value's own.
#include <algorithm>

#include "base/json.h"
#include "fuzz_input.h"

namespace {

int nesting(const quorin::Json& value) {
  if (!value.is_structured()) return 0;
  int deepest = 0;
  for (const quorin::Json& inner : value) deepest = std::max(deepest, nesting(inner));
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = quorin::fuzz::text_of(data, size);
  auto plain = quorin::read_json(text);
  auto called = quorin::read_json(text, [](int, quorin::Json::parse_event_t, quorin::Json&) { return true; });
  if (plain.ok() != called.ok()) __builtin_trap();
  if (!plain.ok()) return 0;
  if (*plain != *called) __builtin_trap();
  const std::string written = quorin::write_json(*plain);
  auto again = quorin::read_json(written);
  if (!again.ok() || quorin::write_json(*again) != written) __builtin_trap();
  const int levels = nesting(*plain);
  if (quorin::json_nesting(text) != levels || quorin::json_nesting(written) != levels) __builtin_trap();
  return 0;
}
