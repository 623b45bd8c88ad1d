#pragma once
// Sessions of the device owner: opening one at sign-in, finishing a sign-in
// that the portal or Google vouched for, and the guard in front of every
// owner-only road of the backend.

#include <optional>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "db/store.h"
#include "main/backend_state.h"

namespace quorin {

inline constexpr const char* kPleaseSignInMessage = "Please sign in";
inline constexpr const char* kOwnerAccountRequiredMessage = "Please sign in with this device's owner account.";

// Builds the business's Workspace, stores a new session for it and makes it
// the current one: the session token, the profile tokens (emptied, then the
// given one kept for the new token) and the signed-in business. Gives the
// Workspace.
Result<Json> create_session(BackendState& backend, const Business& business,
                            const std::optional<std::string>& profile_token);

// The same for a business read without its state: the state is read first.
Result<Json> create_session_reading_state(BackendState& backend, const Business& business,
                                          const std::optional<std::string>& profile_token);

// The same, giving the Workspace as written JSON text (workspace_text,
// main/workspace_payload.h): byte for byte write_json of create_session's
// answer, for a business whose state need not be read. A stored state that
// is not a JSON object is read and answered as create_session answers it.
Result<std::string> create_session_text(BackendState& backend, const Business& business,
                                        const std::optional<std::string>& profile_token);

// Finishes a sign-in the portal or Google accepted: binds the device owner on
// the first one (any other e-mail is then refused), creates the business with
// its default workspace when the e-mail is new (taking its details from
// `details`: "name", "businessName", "businessType", "phone"), and opens a
// session. A Google sign-in leaves a new business's company setup pending.
Result<Json> complete_sign_in(BackendState& backend, const std::string& email, const std::string& name,
                              const std::optional<std::string>& profile_token, const Json& details, bool via_google);

// Admits only a live session of the device owner's business; refreshes the
// current token and signed-in business on success. A failure changes
// nothing; its message is passed on unchanged by every caller.
// `with_state` false leaves the business's state out of the session.
Result<SignedInSession> require_owner_session(BackendState& backend, bool with_state = true);

}  // namespace quorin
