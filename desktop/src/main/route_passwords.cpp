#include "main/route_passwords.h"

#include "db/store.h"
#include "main/request_texts.h"
#include "main/route_sign_in.h"
#include "main/workspace_payload.h"

namespace quorin {
namespace {

// A new password and its confirmation agree and are long enough.
bool acceptable(const std::string& password, const std::string& confirm) {
  return password.size() >= kMinimumPasswordBytes && password == confirm;
}

// The current master password, checked with the sign-in's count of failures
// and its lock.
Status check_current_password(BackendState& backend, const Business& business, const std::string& current) {
  if (business.master_password_set != 1) return {};
  Status verified = verify_master_password(*backend.database, business.id, current);
  if (!verified && verified.failure().code == RefusalCode::check) {
    return refuse(RefusalCode::check, kCurrentPasswordIncorrectMessage, {"current"});
  }
  return verified;
}

// Moves the old token's profile token, if any, to the new token and makes
// the new token the current one; a lock that is unavailable is passed over.
void carry_session_over(BackendState& backend, const std::string& old_token, const std::string& new_token) {
  if (auto profiles = backend.profile_tokens.lock()) {
    auto kept = (*profiles)->find(old_token);
    if (kept != (*profiles)->end()) {
      std::string profile_token = std::move(kept->second);
      (*profiles)->erase(kept);
      (**profiles)[new_token] = std::move(profile_token);
    }
  }
  if (auto session = backend.session_token.lock()) **session = new_token;
}

}  // namespace

ApiResult master_password_route(BackendState& backend, const RouteRequest& request) {
  const Business& business = request.owner().business;
  const std::string password = body_text(request.body, "password");
  if (!acceptable(password, body_text(request.body, "confirm"))) return fail(kMasterPasswordRuleMessage);

  const std::string salt = random_hex(kSaltBytes);
  Result<std::string> hash = hash_password(password, salt);
  if (!hash) return hash.failure();
  Status stored = set_initial_master_password(*backend.database, business.id, salt, *hash);
  if (!stored) return stored.failure();

  Result<std::optional<Business>> reread = get_business(*backend.database, business.id);
  if (!reread) return reread.failure();
  if (!reread->has_value()) return fail(kWorkspaceNotFoundMessage);
  return build_workspace(backend, **reread);
}

ApiResult password_change_route(BackendState& backend, const RouteRequest& request) {
  const SignedInSession& session = request.owner();
  const std::string password = body_text(request.body, "password");
  if (!acceptable(password, body_text(request.body, "confirm"))) return fail(kNewMasterPasswordRuleMessage);
  Status current = check_current_password(backend, session.business, body_text(request.body, "current"));
  if (!current) return current.failure();

  const std::string salt = random_hex(kSaltBytes);
  Result<std::string> hash = hash_password(password, salt);
  if (!hash) return hash.failure();
  Status stored = set_master_password(*backend.database, session.business.id, salt, *hash);
  if (!stored) return stored.failure();

  (void)delete_session(*backend.database, session.token);  // the old session goes whether or not this works
  Result<std::string> new_token = insert_session(*backend.database, session.business.id);
  if (!new_token) return new_token.failure();
  carry_session_over(backend, session.token, *new_token);
  return Json{{"ok", true}};
}

}  // namespace quorin
