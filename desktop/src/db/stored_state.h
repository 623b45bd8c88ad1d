#pragma once
// Whether a business's stored state text can be read as its workspace: one
// JSON object that the reader takes (UTF-8 throughout, at most kMaxJsonDepth
// levels deep) whose members named in the workspace's shape table
// (web/rules/workspace/workspaceShape.json, which the interface reads too) are each
// absent, null or of their kind: the settings an object, the collections and
// the role names lists. Such a state is one the interface takes in without
// losing a member; another tool may have written anything else into the store. A
// text that cannot be read still lets the owner sign in, and stays exactly as
// it is until a restore replaces it: every other writer of the state and every
// backup refuses it with unreadable_state_message.

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "base/state_outline.h"

namespace quorin {

// "The stored workspace cannot be read: <reason>. Restore a backup copy to go on."
std::string unreadable_state_message(std::string_view reason);

// The state a stored text holds; fails with unreadable_state_message and the
// reason: where the text stops being JSON, what it holds in place of an
// object, or the first member (in the order of their names) that is not of
// its kind.
Result<Json> parse_stored_state(std::string_view text);

// Fails as parse_stored_state does, checking the text without building it.
Status check_stored_state(std::string_view text);

// Fails as parse_stored_state does for the state outlined from a readable
// JSON text (base/state_outline.h).
Status check_outlined_state(const OutlinedState& state);

}  // namespace quorin
