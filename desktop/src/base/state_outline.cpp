/*
 * Cuts a written state text into pieces and joins pieces back into text, without building JSON
 * values for them. outline_written_state scans the text for offsets, then copies the elements or
 * keeps only their places; written_text and written_as_base both write through append_members, the
 * second also noting where each element lands. A piece without its own text means something only
 * beside the base it was cut from. Value sizes kept with the members let the output be reserved
 * before it is written.
 */
#include "base/state_outline.h"

#include <string_view>

#include "base/json.h"
#include "base/json_scanner.h"
#include "base/large_text.h"

namespace quorin {
namespace {

// Where a member's value lies in the text, and its elements when an array.
struct TextSpan {
  // Byte offsets, the end exclusive. In {"a":[10,2]} the value of a is 5 to 11 and its elements
  // are 6 to 8 and 9 to 10.
  size_t begin = 0;
  size_t end = 0;
};
struct ScannedMember {
  std::string key;
  TextSpan value;
  bool is_array = false;
  std::vector<TextSpan> elements;
};

// An array's elements, each checked whole, and where each lies.
bool elements_of_array(JsonScanner& scanner, std::vector<TextSpan>& elements) {
  if (!scanner.open('[')) return false;
  // An empty array ends here; from now on every comma must be followed by another value, so [1,]
  // is refused.
  if (scanner.close(']')) return true;
  do {
    const size_t begin = scanner.offset();
    if (!scanner.value()) return false;
    elements.push_back({begin, scanner.offset()});
  } while (scanner.take(','));
  return scanner.close(']');
}

// The members of a top-level object as the writer writes it, each value
// checked whole by the scanner, with where it and its elements lie.
std::optional<std::vector<ScannedMember>> scan_top_level_object(std::string_view text) {
  JsonScanner scanner(text, JsonForm::written);
  std::vector<ScannedMember> members;
  if (!scanner.open('{')) return std::nullopt;
  if (!scanner.close('}')) {
    do {
      ScannedMember member;
      if (!scanner.string(&member.key)) return std::nullopt;
      // Strictly ascending, so an equal key is refused as well as one out of order. The comparison
      // is on keys with their escapes undone.
      if (!members.empty() && !(members.back().key < member.key)) return std::nullopt;
      if (!scanner.take(':')) return std::nullopt;
      member.value.begin = scanner.offset();
      member.is_array = scanner.peek() == '[';
      // Only an array directly under the top level is split; arrays nested deeper stay inside
      // their element or value.
      if (member.is_array ? !elements_of_array(scanner, member.elements) : !scanner.value()) return std::nullopt;
      member.value.end = scanner.offset();
      members.push_back(std::move(member));
    } while (scanner.take(','));
    if (!scanner.close('}')) return std::nullopt;
  }
  // Text left over after the closing brace makes the whole outline fail.
  if (!scanner.finish()) return std::nullopt;
  return members;
}

}  // namespace

TextPiece own_piece(std::string text) {
  // Taken before the move, after which the string's size can no longer be relied on.
  const size_t size = text.size();
  return TextPiece{std::make_shared<const std::string>(std::move(text)), 0, size};
}

std::string_view piece_text(const TextPiece& piece, std::string_view base) {
  // A piece with its own text ignores the base. For any other, a wrong base gives wrong bytes, or
  // throws when it is shorter than the piece's offset.
  if (piece.text) return *piece.text;
  return base.substr(piece.at, piece.size);
}

std::optional<OutlinedState> outline_written_state(std::string_view text, ElementPieces elements,
                                                   int64_t generation) {
  std::optional<std::vector<ScannedMember>> scanned = scan_top_level_object(text);
  if (!scanned) return std::nullopt;
  auto copied = [text](TextSpan span) { return std::string(text.substr(span.begin, span.end - span.begin)); };
  auto element = [&](TextSpan span) {
    if (elements == ElementPieces::copied) return own_piece(copied(span));
    // The null text is what marks a piece as lying in the base.
    return TextPiece{nullptr, span.begin, span.end - span.begin};
  };
  OutlinedState state;
  if (elements == ElementPieces::in_text) {
    state.base = BaseText{text.size(), generation};
    state.is_whole_base = true;
  }
  state.members.reserve(scanned->size());
  for (ScannedMember& member : *scanned) {
    // The span already gives the written size, brackets included, so measure_value is not needed
    // here.
    OutlineMember outlined{std::move(member.key), member.is_array, nullptr, {}, member.value.end - member.value.begin};
    if (member.is_array) {
      outlined.elements.reserve(member.elements.size());
      for (TextSpan span : member.elements) outlined.elements.push_back(element(span));
    } else {
      outlined.value = std::make_shared<const std::string>(copied(member.value));
    }
    state.members.push_back(std::make_shared<const OutlineMember>(std::move(outlined)));
  }
  return state;
}

bool is_base_of(std::string_view base, int64_t generation, const OutlinedState& state) {
  // Size alone is not enough: a text of 12 bytes with generation 5 is refused for a state based on
  // 12 bytes of generation 4.
  return !state.base || *state.base == BaseText{base.size(), generation};
}

void measure_value(OutlineMember& member) {
  if (!member.is_array) {
    member.value_size = member.value->size();
    return;
  }
  // Two brackets and the commas between elements: for [10,2] that is 2 + 1, and the elements add 2
  // + 1, giving 6.
  size_t size = 2 + (member.elements.empty() ? 0 : member.elements.size() - 1);
  for (const TextPiece& element : member.elements) size += element.size;
  member.value_size = size;
}

size_t written_size(const OutlinedState& state) {
  size_t size = 2;
  // The key is measured as written, quotes and escapes included; the 2 are its colon and a comma.
  for (const auto& member : state.members) size += write_json(Json(member->key)).size() + 2 + member->value_size;
  // The last member has no comma after it. For {"a":[10,2]} this is 2 + (3 + 2 + 6) - 1 = 12.
  return size - (state.members.empty() ? 0 : 1);
}

namespace {

// Appends the state's text; with `rebased`, also gives each member again with
// its elements where they now lie in `text`.
void append_members(std::string& text, const OutlinedState& state, std::string_view base, OutlinedState* rebased) {
  text.push_back('{');
  bool first_member = true;
  for (const auto& shared : state.members) {
    const OutlineMember& member = *shared;
    if (!first_member) text.push_back(',');
    first_member = false;
    text.append(write_json(Json(member.key)));
    text.push_back(':');
    if (!member.is_array) {
      text.append(*member.value);
      // A value that is not an array holds its own text, so the member can be shared unchanged.
      if (rebased) rebased->members.push_back(shared);
      continue;
    }
    // Built anew because its elements' offsets change, while the shared member may still belong to
    // other states.
    OutlineMember moved{member.key, true, nullptr, {}, member.value_size};
    if (rebased) moved.elements.reserve(member.elements.size());
    text.push_back('[');
    for (size_t i = 0; i < member.elements.size(); ++i) {
      if (i > 0) text.push_back(',');
      const std::string_view element = piece_text(member.elements[i], base);
      // Noted before the append, while the text's size is still the offset where this element will
      // begin.
      if (rebased) moved.elements.push_back(TextPiece{nullptr, text.size(), element.size()});
      text.append(element);
    }
    text.push_back(']');
    if (rebased) rebased->members.push_back(std::make_shared<const OutlineMember>(std::move(moved)));
  }
  text.push_back('}');
}

}  // namespace

std::string written_text(const OutlinedState& state, std::string_view base) {
  std::string text;
  reserve_large_text(text, written_size(state));
  append_members(text, state, base, nullptr);
  return text;
}

RebasedState written_as_base(const OutlinedState& state, std::string_view base) {
  RebasedState rebased;
  reserve_large_text(rebased.text, written_size(state));
  rebased.state.members.reserve(state.members.size());
  append_members(rebased.text, state, base, &rebased.state);
  // Read after the members are appended, when the text has its final size.
  rebased.state.base = BaseText{rebased.text.size(), 0};
  rebased.state.is_whole_base = true;
  return rebased;
}

}  // namespace quorin
