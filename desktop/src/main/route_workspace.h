#pragma once
// The workspace routes: "workspace", "workspace/current", "db/commit-state",
// "db/commit-changes", "guide" and "request-draft", all guarded, and the small services they share with the
// other routes that store a workspace state.

#include <map>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/json.h"
#include "main/api_dispatch.h"
#include "main/backend_state.h"

namespace quorin {

inline constexpr const char* kInvalidRequestDraftMessage = "Invalid request draft state";
inline constexpr const char* kInvalidSettingsDraftMessage = "Invalid settings draft state";

ApiResult workspace_route(BackendState& backend, const RouteRequest& request);
ApiResult commit_state_route(BackendState& backend, const RouteRequest& request);

// The answer of "workspace" as written JSON text, byte for byte write_json of
// workspace_route's answer, with the state copied in from its stored text
// rather than parsed and written again. A stored state that is not a JSON
// object is answered by workspace_route itself.
Result<std::string> workspace_answer_text(BackendState& backend);
// {revision, view, changes, result}: the changes (db/state_changes.h) made to
// the Workspace's state in the view of that name (db/handed_views.h),
// stored with the same profile sync and backup check as a whole-state commit;
// answers {revision, view, result} with the name of the state stored.
ApiResult commit_changes_route(BackendState& backend, const RouteRequest& request);
// {revision, view}: whether that view still names the stored state, as
// {current}; a window asks it before it shows an editor, to read the whole
// workspace again only when another window stored since.
ApiResult workspace_current_route(BackendState& backend, const RouteRequest& request);
ApiResult guide_route(BackendState& backend, const RouteRequest& request);
ApiResult request_draft_route(BackendState& backend, const RouteRequest& request);
// {dirty}: whether the settings page holds a draft the owner has not agreed
// to lose, for the update install alone (closing the window does not ask).
ApiResult settings_draft_route(BackendState& backend, const RouteRequest& request);

// Whether any of the company-profile members name, phone, address and logo
// of `settings` differs between the two states (absent counts as null).
bool company_profile_changed(const Json& stored, const Json& incoming);

// The company profile {name, phone, address, logo} of a state's settings,
// absent members as null.
Json company_profile_of(const Json& state);

// A copy of the current session token, given the held session lock, which
// it releases.
std::optional<std::string> current_session_token(Guarded<std::optional<std::string>>::Hold session);

// The portal profile token kept for a session token; none when there is none
// or the lock of the profile tokens is unavailable.
std::optional<std::string> lookup_profile_token(BackendState& backend, const std::string& session_token);

// The same, given the held lock of the profile tokens, which it releases.
std::optional<std::string> lookup_profile_token_locked(Guarded<std::map<std::string, std::string>>::Hold profiles,
                                                       const std::string& session_token);

// After a stored change: writes an automatic backup of the business's stored
// state when one is due. Never fails; its caller's answer never depends on it.
void check_automatic_backup(BackendState& backend, const std::string& business_id);

}  // namespace quorin
