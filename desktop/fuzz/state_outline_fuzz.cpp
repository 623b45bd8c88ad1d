// The outline of a stored state's text, held to the full parse: a text is
// outlined exactly when it is a JSON object as the writer writes it, and then
// each member and element is its value as the writer writes it, and the
// outline writes the same text again.
#include "base/json.h"
#include "base/state_outline.h"
#include "fuzz_input.h"

namespace quorin::fuzz {
namespace {

void check_members(const OutlinedState& outlined, const Json& parsed, std::string_view text) {
  check(outlined.members.size() == parsed.size());
  auto member = outlined.members.begin();
  for (const auto& [key, value] : parsed.items()) {
    const OutlineMember& outline = **member++;
    check(outline.key == key && outline.is_array == value.is_array());
    check(outline.value_size == write_json(value).size());
    if (!outline.is_array) {
      check(*outline.value == write_json(value));
      continue;
    }
    check(outline.elements.size() == value.size());
    for (size_t i = 0; i < value.size(); ++i) check(piece_text(outline.elements[i], text) == write_json(value[i]));
  }
}

}  // namespace
}  // namespace quorin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorin;
  const std::string_view text = fuzz::text_of(data, size);
  Result<Json> parsed = read_json(text);
  const bool as_written = parsed && parsed->is_object() && write_json(*parsed) == text;
  for (ElementPieces pieces : {ElementPieces::copied, ElementPieces::in_text}) {
    std::optional<OutlinedState> outlined = outline_written_state(text, pieces, 7);
    fuzz::check(outlined.has_value() == as_written);
    if (!outlined) continue;
    fuzz::check(is_base_of(text, 7, *outlined));
    fuzz::check_members(*outlined, *parsed, text);
    fuzz::check(written_size(*outlined) == text.size());
    fuzz::check(written_text(*outlined, text) == text);
    fuzz::check(written_as_base(*outlined, text).text == text);
  }
  return 0;
}
