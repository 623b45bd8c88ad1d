#pragma once
// Whether a business's stored state text can be read as its workspace: one
// JSON object that the reader takes (UTF-8 throughout, at most kMaxJsonDepth
// levels deep) whose members named in the workspace's shape table
// (web/rules/workspace/workspaceShape.json, which the interface reads too) are
// each absent, null or of their kind: the settings an object, the role names a
// list, each collection a list of records (JSON objects). Such a state is one
// the interface takes in without losing a member; another tool may have
// written anything else into the store. A text that cannot be read still lets
// the owner sign in, and stays exactly as it is until a restore replaces it:
// every other writer of the state and every backup refuses it with
// unreadable_state_message.

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/json_scanner.h"
#include "base/result.h"
#include "base/state_outline.h"

namespace quorin {

// "The stored workspace cannot be read: <reason>. Restore a backup copy to go on."
std::string unreadable_state_message(std::string_view reason);

// The state a stored text holds; fails with unreadable_state_message and the
// reason: where the text stops being JSON, what it holds in place of an
// object, or the first member (in the order of their names) that is not of
// its kind or, for a collection, holds an entry that is not a record.
Result<Json> parse_stored_state(std::string_view text);

// Fails as parse_stored_state does, checking the text without building it.
Status check_stored_state(std::string_view text);

// Whether a member's value is of the kind the shape table gives it; any value
// is, for a member outside the table.
bool member_in_shape(std::string_view name, const Json& value);

// The same for the member's value where the scanner stands, passed over as
// JsonScanner::value() passes it: false when the text there is not one the
// reader takes, else true with in_shape told.
bool scan_member_in_shape(JsonScanner& scanner, std::string_view name, bool& in_shape);

// Fails as parse_stored_state does for the state outlined from a readable
// JSON text (base/state_outline.h), its base when its elements lie in one.
Status check_outlined_state(const OutlinedState& state, std::string_view base = {});

}  // namespace quorin
