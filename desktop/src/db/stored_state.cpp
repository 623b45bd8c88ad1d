/*
 * Checks that a workspace state holds, under each name in the shape table, a value of the kind
 * listed there, and words the refusal when it does not. The state may come as a parsed tree, as
 * text, as an outline or as a set of changes, and all of these are held against one table that is
 * read on first use. Text is first scanned without building a tree; only when the scan says no is
 * it parsed, which settles the matter and finds the reason. Shape faults in a stored state are
 * worded by unreadable_state_message, those in a state about to be saved by refused_save_message.
 */
#include "db/stored_state.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/json_scanner.h"
#include "db/workspace_shape_table.h"

namespace quorin {
namespace {

// A records member is a list whose entries must all be objects; a plain list may hold anything.
enum class MemberKind { object, list, records };

struct ShapeMember {
  std::string name;
  MemberKind kind;
};

// A word other than these three, or a value that is not a string, gives no kind. shape_members
// then leaves the name out, so that member goes unchecked.
std::optional<MemberKind> member_kind(const Json& written) {
  if (written == "object") return MemberKind::object;
  if (written == "list") return MemberKind::list;
  if (written == "records") return MemberKind::records;
  return std::nullopt;
}

// The members of the shape table in the order of their names.
const std::vector<ShapeMember>& shape_members() {
  // Built once, on the first call, and never changed afterwards, so the pointers shape_member
  // hands out stay valid. A table that does not parse to an object leaves the list empty, and then
  // every member passes.
  static const std::vector<ShapeMember> members = [] {
    std::vector<ShapeMember> read;
    Result<Json> table = read_json(kWorkspaceShapeTable);
    if (!table || !table->is_object()) return read;
    for (const auto& [name, written] : table->items()) {
      if (std::optional<MemberKind> kind = member_kind(written)) read.push_back({name, *kind});
    }
    return read;
  }();
  return members;
}

const ShapeMember* shape_member(std::string_view name) {
  const std::vector<ShapeMember>& members = shape_members();
  auto found = std::find_if(members.begin(), members.end(), [name](const ShapeMember& m) { return m.name == name; });
  return found == members.end() ? nullptr : &*found;
}

// What a value is, as the owner is told it, from the value or from the first
// byte of its written text.
const char* held_kind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true or false";
    default:
      return "a number";
  }
}

// Tells the kind from one byte, so it holds only for text already known to be valid JSON: whatever
// is not matched here counts as a number.
const char* held_kind(char first) {
  switch (first) {
    case '{':
      return "an object";
    case '[':
      return "a list";
    case '"':
      return "a text";
    case 'n':
      return "null";
    case 't':
    case 'f':
      return "true or false";
    default:
      return "a number";
  }
}

// The first byte of a value of the kind, as written.
char opening_of(MemberKind kind) { return kind == MemberKind::object ? '{' : '['; }

// The wanted kind is worded through its opening byte, so list and records both read "a list". An
// object member "a" that holds [1] gives: its "a" holds a list, not an object.
std::string member_reason(const ShapeMember& member, const char* held) {
  return "its \"" + member.name + "\" holds " + held + ", not " + held_kind(opening_of(member.kind));
}

std::string entry_reason(const ShapeMember& member) {
  return "its \"" + member.name + "\" holds an entry that is not a record";
}

// Why the member's value is not of its kind; none when it is.
std::optional<std::string> member_out_of_shape(const ShapeMember& member, const Json& value) {
  // Null passes for every kind. The scan and the outline check make the same exception by the
  // first byte 'n', and the three must agree.
  if (value.is_null()) return std::nullopt;
  const bool in_kind = member.kind == MemberKind::object ? value.is_object() : value.is_array();
  if (!in_kind) return member_reason(member, held_kind(value));
  // An empty list passes, as it has no entry that could fail.
  if (member.kind == MemberKind::records &&
      !std::all_of(value.begin(), value.end(), [](const Json& entry) { return entry.is_object(); })) {
    return entry_reason(member);
  }
  return std::nullopt;
}

// Why the state is not one its reader takes; none when it is.
std::optional<std::string> state_out_of_shape(const Json& state) {
  if (!state.is_object()) return std::string("it holds ") + held_kind(state) + ", not an object";
  for (const ShapeMember& member : shape_members()) {
    auto value = state.find(member.name);
    // No member is required; one that is absent passes.
    if (value == state.end()) continue;
    if (std::optional<std::string> reason = member_out_of_shape(member, *value)) return reason;
  }
  return std::nullopt;
}

Status refused_save(const std::string& reason) { return fail(refused_save_message(reason)); }

// The entries of a list, each checked as the reader would take it and told
// whether it is a record.
bool scans_records(JsonScanner& scanner, bool& all_records) {
  // The result tells only whether the text could be scanned. all_records is lowered but never
  // raised here, so the caller must pass it in as true.
  if (!scanner.open('[')) return false;
  scanner.space();
  if (scanner.close(']')) return true;
  do {
    scanner.space();
    if (scanner.peek() != '{') all_records = false;
    if (!scanner.value()) return false;
    scanner.space();
  } while (scanner.take(','));
  return scanner.close(']');
}


// A whole object in the reader's form whose members are each of their kind.
bool scans_in_shape(std::string_view text) {
  // False means either broken text or a member of the wrong kind, and callers must parse to learn
  // which. Every occurrence of a repeated name is checked, so {"a":[],"a":{}} fails here for an
  // object member although the parsed state, keeping the last value, passes.
  JsonScanner scanner(text, JsonForm::read);
  if (!scanner.start()) return false;
  scanner.space();
  if (!scanner.open('{')) return false;
  scanner.space();
  if (!scanner.close('}')) {
    std::string key;
    do {
      scanner.space();
      key.clear();
      if (!scanner.string(&key)) return false;
      scanner.space();
      if (!scanner.take(':')) return false;
      scanner.space();
      bool in_shape = true;
      if (!scan_member_in_shape(scanner, key, in_shape) || !in_shape) return false;
      scanner.space();
    } while (scanner.take(','));
    if (!scanner.close('}')) return false;
  }
  return scanner.finish();
}

// Why the reader refuses a text, in the owner's words: where the text stops
// being one the reader takes, counted in lines and bytes.
std::string refused_text_reason(std::string_view text, const std::string& reader_message) {
  // The depth limit is recognised by comparing the message itself, so the reader has to report it
  // with exactly this constant.
  if (reader_message == kJsonTooDeepMessage) {
    return "it nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  }
  JsonScanner scanner(text, JsonForm::read);
  if (scanner.start()) {
    scanner.space();
    if (scanner.peek() == -1) return "it is empty";
    // Scanned again only to move the offset to where the text stops being valid; the results of
    // value and finish do not change the answer.
    if (scanner.value()) {
      scanner.space();
      scanner.finish();
    }
  }
  // With the text "{\n  x" and an offset of 4, one newline has been read, so the line is 2; that
  // line starts at byte 2, so the column is 4 - 2 + 1 = 3.
  const std::string_view read = text.substr(0, std::min(scanner.offset(), text.size()));
  const size_t line = static_cast<size_t>(std::count(read.begin(), read.end(), '\n')) + 1;
  const size_t line_start = read.rfind('\n') == std::string_view::npos ? 0 : read.rfind('\n') + 1;
  return "its text is damaged at line " + std::to_string(line) + " column " +
         std::to_string(read.size() - line_start + 1);
}

}  // namespace

// A name the table does not list is in shape whatever its value.
bool member_in_shape(std::string_view name, const Json& value) {
  const ShapeMember* member = shape_member(name);
  return member == nullptr || !member_out_of_shape(*member, value);
}

// The scanner must stand on the first byte of the value, with spaces already skipped, since the
// kind is judged by peek. The result says whether the value could be scanned; in_shape says
// separately whether it is of its kind.
bool scan_member_in_shape(JsonScanner& scanner, std::string_view name, bool& in_shape) {
  const ShapeMember* member = shape_member(name);
  in_shape = true;
  if (member == nullptr || scanner.peek() == 'n') return scanner.value();
  in_shape = scanner.peek() == opening_of(member->kind);
  // A value of the wrong kind is still scanned to its end, so the caller can go on behind it.
  if (!in_shape || member->kind != MemberKind::records) return scanner.value();
  return scans_records(scanner, in_shape);
}

std::string unreadable_state_message(std::string_view reason) {
  return "The stored workspace cannot be read: " + std::string(reason) + ". Restore a backup copy to go on.";
}

Result<Json> parse_stored_state(std::string_view text) {
  Result<Json> state = read_json(text);
  if (!state) return fail(unreadable_state_message(refused_text_reason(text, state.error())));
  if (std::optional<std::string> reason = state_out_of_shape(*state)) return fail(unreadable_state_message(*reason));
  return state;
}

Status check_stored_state(std::string_view text) {
  if (scans_in_shape(text)) return {};
  // The scan takes no text the reader refuses; the reader says why. A member
  // named twice is taken as the reader takes it: its last value counts.
  Result<Json> state = parse_stored_state(text);
  if (!state) return state.failure();
  return {};
}

// Judges members by their first byte without parsing them. base must be the text the outline's
// pieces refer to, as piece_text resolves the entries against it.
Status check_outlined_state(const OutlinedState& state, std::string_view base) {
  for (const ShapeMember& member : shape_members()) {
    auto outlined = std::find_if(state.members.begin(), state.members.end(),
                                 [&member](const auto& candidate) { return candidate->key == member.name; });
    if (outlined == state.members.end()) continue;
    const OutlineMember& value = **outlined;
    // A member that is not an array must carry non-empty text, because its first byte is taken
    // without a test.
    const char first = value.is_array ? '[' : value.value->front();
    if (first != 'n' && first != opening_of(member.kind)) {
      return fail(unreadable_state_message(member_reason(member, held_kind(first))));
    }
    if (member.kind == MemberKind::records && value.is_array &&
        !std::all_of(value.elements.begin(), value.elements.end(),
                     [base](const TextPiece& entry) { return piece_text(entry, base).front() == '{'; })) {
      return fail(unreadable_state_message(entry_reason(member)));
    }
  }
  return {};
}

std::string refused_save_message(std::string_view reason) {
  return std::string(kInvalidWorkspaceStateMessage) + ": " + std::string(reason);
}

Status check_state_to_store(const Json& state) {
  if (std::optional<std::string> reason = state_out_of_shape(state)) return refused_save(*reason);
  return {};
}

// Text the reader refuses returns the reader's own failure, without the line and column that
// parse_stored_state works out.
Status check_text_to_store(std::string_view text) {
  if (scans_in_shape(text)) return {};
  Result<Json> state = read_json(text);
  if (!state) return state.failure();
  return check_state_to_store(*state);
}

// Looks only at what the changes bring in: whole values that are set, and entries put into records
// lists. Segments of other kinds are passed over.
Status check_changes_to_store(const StateChanges& changes) {
  for (const auto& [name, value] : changes.set) {
    const ShapeMember* member = shape_member(name);
    if (member == nullptr) continue;
    if (std::optional<std::string> reason = member_out_of_shape(*member, value)) return refused_save(*reason);
  }
  for (const auto& [name, segments] : changes.lists) {
    const ShapeMember* member = shape_member(name);
    if (member == nullptr) continue;
    // A list rebuilt where the state holds none is refused as it is applied.
    if (member->kind != MemberKind::records) continue;
    for (const ListSegment& segment : segments) {
      const auto* put = std::get_if<PutElements>(&segment);
      if (put != nullptr && !std::all_of(put->values.begin(), put->values.end(),
                                         [](const Json& entry) { return entry.is_object(); })) {
        return refused_save(entry_reason(*member));
      }
    }
  }
  return {};
}

}  // namespace quorin
