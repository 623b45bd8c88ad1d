/*
 * Builds the answer object for a signed-in business, as a JSON value or as finished text. Both
 * build_workspace overloads go through hand_out_workspace, which registers a new view and then
 * assembles the members. workspace_text gets the state's text and its view together from the
 * store, so it calls assemble_workspace directly and splices that text into the written answer.
 */
#include "main/workspace_payload.h"

#include <string_view>

#include "db/store.h"

namespace quorin {
namespace {

constexpr const char* kCollectionsMadePresent[] = {"products", "equipment", "serviceZones"};

Result<Json> assemble_workspace(BackendState& backend, const Business& business, const ViewName& handed,
                                bool needs_company_setup, Json state) {
  if (state.is_object()) {
    for (const char* key : kCollectionsMadePresent) {
      if (!state.contains(key)) state[key] = Json::array();
    }
  }
  Result<std::optional<std::string>> avatar = get_owner_avatar(*backend.database, business.id);
  // Tests the read, not the avatar: an owner without one is no failure and gets null below.
  if (!avatar) return avatar.failure();

  Json workspace = Json::object();
  workspace["id"] = business.id;
  workspace["email"] = business.email;
  workspace["owner"] = business.name;
  workspace["ownerAvatar"] = avatar->has_value() ? Json(**avatar) : Json(nullptr);
  workspace["guideSeen"] = business.guide_seen != 0;
  workspace["version"] = backend.app_version;
  workspace["needsMasterPassword"] = business.master_password_set == 0;
  workspace["needsCompanySetup"] = needs_company_setup;
  workspace["state"] = std::move(state);
  put_view_name(workspace, handed);
  return workspace;
}

// The Workspace as the interface is handed it: a new view of the state read
// with the business's row.
Result<Json> hand_out_workspace(BackendState& backend, const Business& business, Json state) {
  // Read before the view is handed out, so a failure here leaves no new view behind.
  Result<bool> needs_company_setup = get_google_setup_pending(*backend.database, business.id);
  if (!needs_company_setup) return needs_company_setup.failure();
  Result<ViewName> handed =
      hand_out_view(*backend.database, business.id, business.revision, business.state_generation);
  if (!handed) return handed.failure();
  return assemble_workspace(backend, business, *handed, *needs_company_setup, std::move(state));
}

}  // namespace

Result<Json> build_workspace(BackendState& backend, const Business& business) {
  Result<Json> state = parse_stored_state(business.state);
  if (state) return hand_out_workspace(backend, business, std::move(*state));
  Result<Json> workspace = hand_out_workspace(backend, business, Json(nullptr));
  if (!workspace) return workspace.failure();
  (*workspace)["unreadableState"] = state.error();
  return workspace;
}

// `parsed_state` must come from the same row as `business`, because the view pairs it with that
// row's revision and generation.
Result<Json> build_workspace(BackendState& backend, const Business& business, Json parsed_state) {
  return hand_out_workspace(backend, business, std::move(parsed_state));
}

Result<std::string> workspace_text(BackendState& backend, Business business) {
  // The read hands out the view it names.
  Result<CurrentStateText> state = current_state_text(*backend.database, business.id);
  if (!state) return state.failure();
  Result<bool> needs_company_setup = get_google_setup_pending(*backend.database, business.id);
  if (!needs_company_setup) return needs_company_setup.failure();
  // The answer is written with a stand-in for the state, then the stand-in is
  // replaced by the state's text. Inside a written string every quote is
  // escaped, so the unescaped member below is the answer's own "state".
  constexpr std::string_view kStandIn = "state-text";
  Result<Json> workspace =
      assemble_workspace(backend, business, state->name, *needs_company_setup, Json(std::string(kStandIn)));
  if (!workspace) return workspace.failure();
  const std::string text = write_json(*workspace);
  // The leading comma can be relied on because "state" is not the first member, whether members
  // keep their insertion order or are sorted by name.
  const std::string member = ",\"state\":\"" + std::string(kStandIn) + "\"";
  const size_t at = text.find(member);
  if (at == std::string::npos) return fail(kInvalidWorkspaceStateMessage);
  const size_t value_at = at + member.size() - kStandIn.size() - 2;
  const size_t value_end = value_at + kStandIn.size() + 2;
  std::string answer;
  answer.reserve(text.size() - (value_end - value_at) + state->text.size());
  answer.append(text, 0, value_at).append(state->text).append(text, value_end);
  return answer;
}

}  // namespace quorin
