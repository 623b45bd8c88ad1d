#pragma once
// Whether a business's stored state text can be read as its workspace: one
// JSON object that the reader takes (UTF-8 throughout, at most kMaxJsonDepth
// levels deep). Another tool may have written anything into the store. A text
// that cannot be read still lets the owner sign in, and stays exactly as it is
// until a restore replaces it: every other writer of the state and every
// backup refuses it with unreadable_state_message.

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

// "The stored workspace cannot be read: <reason>. Restore a backup copy to go on."
std::string unreadable_state_message(std::string_view reason);

// The state a stored text holds; fails with unreadable_state_message and the
// reader's message, or what the text holds in place of an object.
Result<Json> parse_stored_state(std::string_view text);

// Fails as parse_stored_state does, checking the text without building it.
Status check_stored_state(std::string_view text);

}  // namespace quorin
