#include "db/stored_state.h"

#include "base/json_scanner.h"

namespace quorin {
namespace {

// What a readable JSON text holds in place of an object.
std::string not_an_object_reason(const Json& value) {
  switch (value.type()) {
    case Json::value_t::array:
      return "it holds a list, not an object";
    case Json::value_t::string:
      return "it holds a text, not an object";
    case Json::value_t::null:
      return "it holds null, not an object";
    case Json::value_t::boolean:
      return "it holds true or false, not an object";
    default:
      return "it holds a number, not an object";
  }
}

// A whole object in the reader's form, checked as the reader would take it.
bool scans_as_object(std::string_view text) {
  JsonScanner scanner(text, JsonForm::read);
  if (!scanner.start()) return false;
  scanner.space();
  return scanner.peek() == '{' && scanner.value() && scanner.finish();
}

}  // namespace

std::string unreadable_state_message(std::string_view reason) {
  return "The stored workspace cannot be read: " + std::string(reason) + ". Restore a backup copy to go on.";
}

Result<Json> parse_stored_state(std::string_view text) {
  Result<Json> state = read_json(text);
  if (!state) return fail(unreadable_state_message(state.error()));
  if (!state->is_object()) return fail(unreadable_state_message(not_an_object_reason(*state)));
  return state;
}

Status check_stored_state(std::string_view text) {
  if (scans_as_object(text)) return {};
  // The scan takes no text the reader refuses; the reader says why.
  Result<Json> state = parse_stored_state(text);
  if (!state) return state.failure();
  return {};
}

}  // namespace quorin
