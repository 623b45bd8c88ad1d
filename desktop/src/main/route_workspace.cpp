#include "main/route_workspace.h"

#include "db/accounts.h"
#include "db/flags.h"
#include "db/workspace_state.h"
#include "main/workspace_payload.h"
#include "main/workspace_update.h"

namespace quorin {
namespace {

constexpr const char* kCompanyProfileMembers[] = {"name", "phone", "address", "logo"};

const Json& settings_member(const Json& state, const char* name) {
  static const Json null_value;
  if (!state.is_object()) return null_value;
  auto settings = state.find("settings");
  if (settings == state.end() || !settings->is_object()) return null_value;
  auto member = settings->find(name);
  return member == settings->end() ? null_value : *member;
}

// The stored state as far as the commit compares it: only its top-level
// "settings" member is kept, the rest is read past. Null when the text is not
// JSON.
Json stored_settings(std::string_view stored_text) {
  Result<Json> read = read_json(stored_text, [](int depth, Json::parse_event_t event, Json& parsed) {
    return event != Json::parse_event_t::key || depth != 1 || parsed == "settings";
  });
  return read ? std::move(*read) : Json(nullptr);
}

void run_automatic_backup_check(BackendState& backend, const std::string& business_id, const Json& stored_state) {
  if (backend.services.maybe_run_automatic_backup) {
    backend.services.maybe_run_automatic_backup(*backend.data_folder, business_id, stored_state);
  }
}

// The profile token of the current session, when it has one.
std::optional<std::string> current_profile_token(BackendState& backend) {
  auto session = backend.session_token.lock();
  if (!session) return std::nullopt;
  std::optional<std::string> token = current_session_token(std::move(*session));
  if (!token) return std::nullopt;
  return lookup_profile_token(backend, *token);
}

}  // namespace

bool company_profile_changed(const Json& stored, const Json& incoming) {
  for (const char* member : kCompanyProfileMembers) {
    if (settings_member(stored, member) != settings_member(incoming, member)) return true;
  }
  return false;
}

Json company_profile_of(const Json& state) {
  Json profile = Json::object();
  for (const char* member : kCompanyProfileMembers) profile[member] = settings_member(state, member);
  return profile;
}

std::optional<std::string> current_session_token(Guarded<std::optional<std::string>>::Hold session) {
  return *session;
}

std::optional<std::string> lookup_profile_token(BackendState& backend, const std::string& session_token) {
  auto profiles = backend.profile_tokens.lock();
  if (!profiles) return std::nullopt;
  return lookup_profile_token_locked(std::move(*profiles), session_token);
}

std::optional<std::string> lookup_profile_token_locked(Guarded<std::map<std::string, std::string>>::Hold profiles,
                                                       const std::string& session_token) {
  auto found = profiles->find(session_token);
  if (found == profiles->end()) return std::nullopt;
  return found->second;
}

void check_automatic_backup(BackendState& backend, const std::string& business_id) {
  if (!backend.services.maybe_run_automatic_backup) return;
  Result<std::optional<Business>> business = get_business(*backend.database, business_id);
  if (!business || !business->has_value()) return;
  Result<Json> state = read_json((*business)->state);
  if (!state) return;
  run_automatic_backup_check(backend, business_id, *state);
}

ApiResult workspace_route(BackendState& backend, const RouteRequest& request) {
  return build_workspace(backend, request.owner().business);
}

ApiResult commit_state_route(BackendState& backend, const RouteRequest& request) {
  if (!body_member(request.body, "state").is_object()) return fail(kInvalidWorkspaceStateMessage);
  Json state = std::move(request.body["state"]);
  const Business& business = request.owner().business;

  if (company_profile_changed(stored_settings(business.state), state)) {
    if (std::optional<std::string> profile_token = current_profile_token(backend)) {
      Status synced = backend.services.sync_company_profile(*backend.portal, *profile_token, company_profile_of(state));
      if (!synced) return synced.failure();
    }
  }

  const std::string text = write_json(state);
  Status saved = save_workspace_state(*backend.database, business.id, text);
  if (!saved) return saved.failure();
  Result<std::optional<Business>> reread = get_business(*backend.database, business.id);
  // Unless another commit came in between, the stored text is the one just
  // written and the state it parses to is at hand: it is not read again.
  const bool unchanged = reread && reread->has_value() && (*reread)->state == text;
  if (unchanged) {
    run_automatic_backup_check(backend, business.id, state);
  } else {
    check_automatic_backup(backend, business.id);
  }
  if (!reread) return reread.failure();
  if (!reread->has_value()) return fail(kWorkspaceNotFoundMessage);
  Result<Json> workspace =
      unchanged ? build_workspace(backend, **reread, std::move(state)) : build_workspace(backend, **reread);
  if (!workspace) return workspace.failure();

  Json answer = Json::object();
  answer["workspace"] = std::move(*workspace);
  answer["result"] = body_member(request.body, "result");
  return answer;
}

ApiResult guide_route(BackendState& backend, const RouteRequest& request) {
  Result<bool> first_time = mark_guide_seen(*backend.database, request.owner().business.id);
  if (!first_time) return first_time.failure();
  return Json{{"showGuide", *first_time}};
}

ApiResult request_draft_route(BackendState& backend, const RouteRequest& request) {
  const Json& dirty = body_member(request.body, "dirty");
  if (!dirty.is_boolean()) return fail(kInvalidRequestDraftMessage);
  backend.request_draft->exchange(dirty.get<bool>());
  return Json{{"ok", true}};
}

}  // namespace quorin
