#include "main/route_workspace.h"

#include <iostream>
#include <optional>
#include <vector>

#include "db/store.h"
#include "main/api_dispatch.h"
#include "main/owner_session.h"
#include "main/pending_fold.h"
#include "main/workspace_payload.h"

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

// Reads past a stored state, building only the value of its top-level
// "settings" member (the last one, as the whole parse would keep): a commit
// compares nothing else, and the rest of the state may be tens of megabytes.
class SettingsReader : public nlohmann::json_sax<Json> {
 public:
  // The member's value; absent when the state is not an object or has none.
  std::optional<Json> settings;

  bool null() override { return value(Json(nullptr)); }
  bool boolean(bool flag) override { return value(Json(flag)); }
  bool number_integer(number_integer_t number) override { return value(Json(number)); }
  bool number_unsigned(number_unsigned_t number) override { return value(Json(number)); }
  bool number_float(number_float_t number, const string_t&) override { return value(Json(number)); }
  bool string(string_t& text) override { return value(Json(std::move(text))); }
  bool binary(binary_t& bytes) override { return value(Json::binary(std::move(bytes))); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& name) override {
    if (!building_.empty()) {
      key_ = std::move(name);
    } else if (depth_ == 1) {
      keeping_ = name == "settings";
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Where a value read now goes: into the settings being built, or as the
  // settings themselves; null when it is read past.
  Json* place() {
    if (!building_.empty()) {
      Json& parent = *building_.back();
      if (parent.is_array()) {
        parent.push_back(nullptr);
        return &parent.back();
      }
      return &parent[key_];
    }
    if (keeping_ && depth_ == 1) {
      keeping_ = false;
      settings = Json();
      return &*settings;
    }
    return nullptr;
  }
  bool value(Json read) {
    if (Json* target = place()) *target = std::move(read);
    return true;
  }
  bool open(Json container) {
    // Past the limit the text counts as unreadable, as for every reader of
    // stored JSON.
    if (depth_ >= kMaxJsonDepth) return false;
    if (Json* target = place()) {
      *target = std::move(container);
      building_.push_back(target);
    }
    ++depth_;
    return true;
  }
  bool close() {
    if (!building_.empty()) building_.pop_back();
    --depth_;
    return true;
  }

  int depth_ = 0;
  bool keeping_ = false;
  std::string key_;
  // The open containers of the settings being built, innermost last; a
  // container's parent is not changed while it is open, so the pointers hold.
  std::vector<Json*> building_;
};

// The stored state as far as the commit compares it: an object holding only
// its top-level "settings" member. Null when the text is not JSON or nests
// deeper than kMaxJsonDepth.
Json stored_settings(std::string_view stored_text) {
  SettingsReader reader;
  if (!Json::sax_parse(stored_text, &reader)) return nullptr;
  Json outline = Json::object();
  if (reader.settings) outline["settings"] = std::move(*reader.settings);
  return outline;
}

// The profile token of the current session, when it has one.
std::optional<std::string> current_profile_token(BackendState& backend) {
  auto session = backend.session_token.lock();
  if (!session) return std::nullopt;
  std::optional<std::string> token = current_session_token(std::move(*session));
  if (!token) return std::nullopt;
  return lookup_profile_token(backend, *token);
}

void run_automatic_backup_check(BackendState& backend, const std::string& business_id,
                                const BackupStateSource& stored_state) {
  if (backend.services.maybe_run_automatic_backup) {
    backend.services.maybe_run_automatic_backup(*backend.data_folder, business_id, stored_state);
  }
}

// The state's top-level settings after the changes, as an object holding at
// most that member; none when the changes leave the settings alone.
std::optional<Json> settings_after(const StateChanges& changes) {
  Json outline = Json::object();
  if (auto set = changes.set.find("settings"); set != changes.set.end()) {
    outline["settings"] = set->second;
    return outline;
  }
  // A settings array rebuilt is no object before or after: its profile
  // members read as null either way.
  if (changes.lists.contains("settings")) return std::nullopt;
  for (const std::string& removed : changes.remove) {
    if (removed == "settings") return outline;
  }
  return std::nullopt;
}

// Sends the company profile to the portal when a commit has changed it and
// the session has a profile token. It goes only once the commit is stored, so
// the portal never holds a profile the store refused. The commit stands
// whatever the portal answers; its refusal is reported on standard error.
void sync_changed_profile(BackendState& backend, const Json& stored, const Json& incoming) {
  if (!company_profile_changed(stored, incoming)) return;
  std::optional<std::string> profile_token = current_profile_token(backend);
  if (!profile_token) return;
  Status synced = backend.services.sync_company_profile(*backend.portal, *profile_token, company_profile_of(incoming));
  if (!synced) std::cerr << "company profile not sent to the portal: " << synced.error() << "\n";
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
  run_automatic_backup_check(backend, business_id, [&]() -> std::optional<Json> {
    Result<std::optional<Business>> business = get_business(*backend.database, business_id);
    if (!business || !business->has_value()) return std::nullopt;
    Result<Json> state = parse_stored_state((*business)->state);
    if (!state) return std::nullopt;
    return std::move(*state);
  });
}

ApiResult workspace_route(BackendState& backend, const RouteRequest& request) {
  return build_workspace(backend, request.owner().business);
}

Result<std::string> workspace_answer_text(BackendState& backend) {
  Result<SignedInSession> session = require_owner_session(backend, false);
  if (!session) return session.failure();
  Result<std::string> text = workspace_text(backend, session->business);
  if (text) return text;
  ApiResult answer = dispatch_api(backend, "workspace", std::nullopt);
  if (!answer) return answer.failure();
  return write_json(*answer);
}

ApiResult commit_state_route(BackendState& backend, const RouteRequest& request) {
  if (!body_member(request.body, "state").is_object()) return fail(kInvalidWorkspaceStateMessage);
  Json state = std::move(request.body["state"]);
  const Business& business = request.owner().business;

  const Json stored = stored_settings(business.state);
  Result<Business> saved = commit_parsed_workspace_state(*backend.database, business.id, state);
  if (!saved) return saved.failure();
  sync_changed_profile(backend, stored, state);
  run_automatic_backup_check(backend, business.id, [&] { return std::optional<Json>(state); });
  Result<Json> workspace = build_workspace(backend, *saved, std::move(state));
  if (!workspace) return workspace.failure();

  Json answer = Json::object();
  answer["workspace"] = std::move(*workspace);
  answer["result"] = body_member(request.body, "result");
  return answer;
}

ApiResult commit_changes_route(BackendState& backend, const RouteRequest& request) {
  const std::optional<ViewName> name =
      read_view_name(body_member(request.body, "revision"), body_member(request.body, "view"));
  if (!name) return fail(kInvalidWorkspaceStateMessage);
  Result<StateChanges> changes = read_state_changes(std::move(request.body["changes"]));
  if (!changes) return changes.failure();
  const std::string& business_id = request.owner().business.id;

  // The settings the changes apply to, read while the state is still the one the view named.
  const std::optional<Json> incoming = settings_after(*changes);
  Json stored;
  if (incoming) {
    Result<Json> settings = settings_at_revision(*backend.database, business_id, *name);
    if (!settings) return settings.failure();
    stored = std::move(*settings);
  }

  Result<CommittedChanges> committed =
      commit_state_changes(*backend.database, business_id, *name, std::move(*changes));
  if (!committed) return committed.failure();
  if (incoming) sync_changed_profile(backend, stored, *incoming);
  check_automatic_backup(backend, business_id);

  // The answer goes first; the state's pending changes are written into it after.
  if (committed->fold_due) fold_pending_changes_later(backend.database, business_id);

  Json answer = Json::object();
  put_view_name(answer, committed->name);
  answer["result"] = body_member(request.body, "result");
  return answer;
}

ApiResult workspace_current_route(BackendState& backend, const RouteRequest& request) {
  const std::optional<ViewName> name =
      read_view_name(body_member(request.body, "revision"), body_member(request.body, "view"));
  if (!name) return fail(kInvalidWorkspaceStateMessage);
  Result<bool> current = view_is_current(*backend.database, request.owner().business.id, *name);
  if (!current) return current.failure();
  return Json{{"current", *current}};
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

ApiResult settings_draft_route(BackendState& backend, const RouteRequest& request) {
  const Json& dirty = body_member(request.body, "dirty");
  if (!dirty.is_boolean()) return fail(kInvalidSettingsDraftMessage);
  backend.settings_draft->exchange(dirty.get<bool>());
  return Json{{"ok", true}};
}

}  // namespace quorin
