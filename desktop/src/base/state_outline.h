#pragma once
// The outline of a stored workspace state text: where each top-level member's
// value lies in the text and, for the members that are arrays, where each
// element lies. A commit of changes copies these pieces instead of parsing
// and writing the whole state again.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

// The bytes [begin, end) of a text.
struct TextSpan {
  size_t begin = 0;
  size_t end = 0;
};

struct OutlineMember {
  std::string key;  // as read, escapes undone
  TextSpan value;
  bool is_array = false;
  std::vector<TextSpan> elements;  // of an array value, in order
};

// A state text with its outline; the members in key order.
struct OutlinedState {
  std::shared_ptr<const std::string> text;
  std::vector<OutlineMember> members;
};

// The outline of a text that is an object exactly as write_json writes it:
// valid JSON (UTF-8 checked, at most kMaxJsonDepth levels), no whitespace,
// keys sorted and unique at every level, strings and numbers in the writer's
// own form. Anything else gives none, and the caller takes the parser's road.
std::optional<OutlinedState> outline_written_state(std::shared_ptr<const std::string> text);

}  // namespace quorin
