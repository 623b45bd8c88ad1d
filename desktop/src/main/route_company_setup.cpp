/*
 * Saves one company profile in two places, the portal first and the local workspace second. The
 * route builds the profile from the body, makes its local checks, sends the profile, writes it
 * into the settings, marks the setup completed and answers with the business read again. Each step
 * returns on failure, so a later step can rely on the earlier ones having succeeded.
 */
#include "main/route_company_setup.h"

#include "db/store.h"
#include "main/request_texts.h"
#include "main/route_workspace.h"
#include "main/workspace_payload.h"

namespace quorin {
namespace {

constexpr const char* kProfileMembers[] = {"name", "address", "phone", "logo"};

Json company_profile(const Json& body) {
  Json profile = Json::object();
  // Every listed member is set even when the body lacks it: a body without "phone" gives an empty
  // "phone", which then replaces the stored one.
  for (const char* member : kProfileMembers) profile[member] = body_text(body, member);
  return profile;
}

// The profile can be stored only into a state whose settings are an object.
Status settings_can_take(const Json& state) {
  if (!state.is_object() || !state.contains("settings") || !state["settings"].is_object()) {
    return fail(kInvalidWorkspaceStateMessage);
  }
  return {};
}

Status check_stored_settings(const std::string& state_text) {
  Result<Json> state = parse_stored_state(state_text);
  if (!state) return state.failure();
  return settings_can_take(*state);
}

}  // namespace

ApiResult company_setup_route(BackendState& backend, const RouteRequest& request) {
  const SignedInSession& session = request.owner();
  const Json profile = company_profile(request.body);
  std::optional<std::string> profile_token = lookup_profile_token(backend, session.token);
  if (!profile_token) return fail(kCompanySyncNeedsPortalSignInMessage);
  // Refused before the portal hears of it: a state that cannot take the
  // profile would leave the portal and this computer disagreeing.
  Status storable = check_stored_settings(session.business.state);
  if (!storable) return storable.failure();

  Status synced = backend.services.sync_company_profile(*backend.portal, *profile_token, profile);
  if (!synced) return synced.failure();

  Status stored = update_workspace_state(*backend.database, session.business.id, [&profile](Json& state) {
    // Checked again because this is the state as stored now, which may differ from the request's
    // copy after the wait for the portal.
    Status can_take = settings_can_take(state);
    if (!can_take) return can_take;
    for (const char* member : kProfileMembers) state["settings"][member] = profile[member];
    return Status();
  });
  if (!stored) return stored.failure();
  // Marked only after the settings are stored, so a failed store does not end the setup.
  Status completed = set_google_setup_completed(*backend.database, session.business.id, 1);
  if (!completed) return completed.failure();

  Result<std::optional<Business>> reread = get_business(*backend.database, session.business.id);
  if (!reread) return reread.failure();
  if (!reread->has_value()) return fail(kWorkspaceNotFoundMessage);
  return build_workspace(backend, **reread);
}

}  // namespace quorin
