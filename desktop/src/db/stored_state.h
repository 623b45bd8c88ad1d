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
// unreadable_state_message. What the program's other folders read with it
// (parse_stored_state, member_in_shape) is declared in db/store.h.

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "base/state_outline.h"
#include "db/store.h"

namespace quorin {

// Fails as parse_stored_state does, checking the text without building it.
Status check_stored_state(std::string_view text);

// Fails as parse_stored_state does for the state outlined from a readable
// JSON text (base/state_outline.h), its base when its elements lie in one.
Status check_outlined_state(const OutlinedState& state, std::string_view base = {});

// The store never writes what its reader would refuse: every save is
// checked before anything is stored, and one that would leave a member of the
// shape table out of its kind is refused with "Invalid workspace state: " and
// the reason, naming the member (its "services" holds an object, not a list),
// the stored state left as it was.
std::string refused_save_message(std::string_view reason);

// Refuses a whole state to be stored that parse_stored_state would refuse.
Status check_state_to_store(const Json& state);

// The same for a state's text, as write_json wrote it.
Status check_text_to_store(std::string_view text);

// Refuses changes that set a member, or put an element into one, of another
// kind than the shape table gives it: applied to a readable state, the
// changes that pass leave it readable.
Status check_changes_to_store(const StateChanges& changes);

}  // namespace quorin
