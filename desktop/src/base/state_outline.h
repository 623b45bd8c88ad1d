#pragma once
// The outline of a stored workspace state text: each top-level member's value
// and, for the members that are arrays, each element, as written pieces. A
// commit of changes shares these pieces instead of parsing and writing the
// whole state again. An element piece either holds its own text or only says
// where it lies in the text the state was outlined from (its base), so that a
// state kept between commits need not hold its elements' text at all.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// A piece of written text, shared by every state that holds it unchanged.
using OwnText = std::shared_ptr<const std::string>;

// An element as written: its own text, or, when it has none, the `size`
// bytes of the base from `at`.
struct TextPiece {
  OwnText text;
  size_t at = 0;
  size_t size = 0;
};
TextPiece own_piece(std::string text);
std::string_view piece_text(const TextPiece& piece, std::string_view base);

struct OutlineMember {
  std::string key;  // as read, escapes undone
  bool is_array = false;
  OwnText value;                    // as written, when the value is not an array
  std::vector<TextPiece> elements;  // each as written, when the value is an array
  size_t value_size = 0;            // of the value as written, set by measure_value
};

// Sets the member's value_size from its pieces; a member is measured once, when built.
void measure_value(OutlineMember& member);

// The text a state's elements lie in, as its owner tells texts apart: its
// size, and the generation the owner gave it, a number it never gives two
// different texts (the store moves it with every write of the text). Two texts
// of the same size are never taken for each other.
struct BaseText {
  size_t size = 0;
  int64_t generation = 0;
  bool operator==(const BaseText&) const = default;
};

// A state held as the written pieces of its members and of their elements, in
// key order. Members never change once built: a change shares the members it
// keeps and the pieces of the lists it rebuilds, never copying their text.
struct OutlinedState {
  std::vector<std::shared_ptr<const OutlineMember>> members;
  // The base some of its elements lie in; none when every piece holds its
  // own text. Changes to the state keep it.
  std::optional<BaseText> base;
  // Whether the state's text is its base itself, as outlined or written;
  // a changed state's is not.
  bool is_whole_base = false;
};

// How the outline holds array elements: copied out of the text, or as where
// they lie in it, the text becoming the state's base, of the generation given.
// Other values are always copied.
enum class ElementPieces { copied, in_text };

// The outline of a text that is an object exactly as write_json writes it:
// valid JSON (UTF-8 checked, at most kMaxJsonDepth levels), no whitespace,
// keys sorted and unique at every level, strings and numbers in the writer's
// own form. Anything else gives none, and the caller takes the parser's road.
std::optional<OutlinedState> outline_written_state(std::string_view text,
                                                   ElementPieces elements = ElementPieces::copied,
                                                   int64_t generation = 0);

// Whether the text, of the given generation, can be the state's base: it is
// the very text the state's elements lie in, or the state needs none.
bool is_base_of(std::string_view base, int64_t generation, const OutlinedState& state);

// The state's text, as write_json writes it, and its size (of its members'
// measures). The base must be the state's (is_base_of).
std::string written_text(const OutlinedState& state, std::string_view base = {});
size_t written_size(const OutlinedState& state);

// The state's text, and the same state with every element lying in that text,
// its new base; the owner gives that base its generation once it stores the
// text, before the state is used with it.
struct RebasedState {
  std::string text;
  OutlinedState state;
};
RebasedState written_as_base(const OutlinedState& state, std::string_view base = {});

}  // namespace quorin
