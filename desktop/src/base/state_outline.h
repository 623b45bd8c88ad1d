#pragma once
// The outline of a stored workspace state text: each top-level member's value
// and, for the members that are arrays, each element, as written pieces. A
// commit of changes shares these pieces instead of parsing and writing the
// whole state again.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// A piece of written text, shared by every state that holds it unchanged.
using TextPiece = std::shared_ptr<const std::string>;

struct OutlineMember {
  std::string key;  // as read, escapes undone
  bool is_array = false;
  TextPiece value;                  // as written, when the value is not an array
  std::vector<TextPiece> elements;  // each as written, when the value is an array
  size_t value_size = 0;            // of the value as written, set by measure_value
};

// Sets the member's value_size from its pieces; a member is measured once, when built.
void measure_value(OutlineMember& member);

// A state held as the written pieces of its members and of their elements, in
// key order. Members never change once built: a change shares the members it
// keeps and the pieces of the lists it rebuilds, never copying their text.
struct OutlinedState {
  std::vector<std::shared_ptr<const OutlineMember>> members;
};

// The outline of a text that is an object exactly as write_json writes it:
// valid JSON (UTF-8 checked, at most kMaxJsonDepth levels), no whitespace,
// keys sorted and unique at every level, strings and numbers in the writer's
// own form. Anything else gives none, and the caller takes the parser's road.
std::optional<OutlinedState> outline_written_state(std::string_view text);

// The state's text, as write_json writes it, and its size (of its members' measures).
std::string written_text(const OutlinedState& state);
size_t written_size(const OutlinedState& state);
// Appends the state's text to `text`.
void append_written_text(std::string& text, const OutlinedState& state);

}  // namespace quorin
