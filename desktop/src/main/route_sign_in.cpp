#include "main/route_sign_in.h"

#include "db/store.h"
#include "main/device_owner.h"
#include "main/owner_session.h"
#include "main/request_texts.h"
#include "portal/portal_account.h"

namespace quorin {
namespace {

bool registration_complete(const Json& body, const std::string& password) {
  return !is_blank_text(body_text(body, "name")) && !is_blank_text(body_text(body, "businessName")) &&
         password.size() >= kMinimumPasswordBytes && text_member(body, "confirm") == password;
}

// The owner's business when it opens with the master password alone: the
// account has one, and it matches; none when the portal must be asked.
Result<std::optional<Business>> master_password_business(BackendState& backend, const std::string& email,
                                                         const std::string& password) {
  Result<std::optional<Business>> business = find_business_by_email_without_state(*backend.database, email);
  if (!business) return business.failure();
  if (!business->has_value() || (*business)->master_password_set != 1) return std::optional<Business>();
  Status verified = verify_master_password(*backend.database, (*business)->id, password);
  if (!verified && verified.failure().code == RefusalCode::check) {
    return refuse(RefusalCode::check, verified.error(), {"password"});
  }
  if (!verified) return verified.failure();
  return business;
}

// Everything a sign-in checks before the portal is asked: the business the
// master password opens, or none when the portal must be asked; a refusal
// fails with its message.
Result<std::optional<Business>> local_sign_in(BackendState& backend, const Json& body, SignInKind kind) {
  const std::string email = normalize_email(body_text(body, "email"));
  const std::string password = body_text(body, "password");
  if (email.empty() || password.empty()) return fail(kEmailAndPasswordRequiredMessage);

  Result<std::optional<std::string>> owner = device_owner_email(backend);
  if (!owner) return owner.failure();
  if (owner->has_value()) {
    if (kind == SignInKind::Register) return fail(admin_registered_message(**owner));
    if (email != **owner) return fail(workspace_locked_message(**owner));
    return master_password_business(backend, email, password);
  }
  if (kind == SignInKind::Register && !registration_complete(body, password)) return fail(kRegistrationDetailsMessage);
  return std::optional<Business>();
}

ApiResult portal_sign_in(BackendState& backend, const Json& body, SignInKind kind, const HttpsTrust& portal_trust) {
  const std::string email = normalize_email(body_text(body, "email"));
  const char* action = kind == SignInKind::Login ? "login" : "signup";
  Result<Json> account = portal_account_auth(*backend.portal, action, body, portal_trust);
  if (!account) return account.failure();
  std::string name = text_member(*account, "name").value_or(email);
  return complete_sign_in(backend, email, name, text_member(*account, "profileToken"), body, false);
}

}  // namespace

std::string workspace_locked_message(const std::string& owner_email) {
  return "This workspace is locked to " + owner_email + ". Only the primary admin account can sign in.";
}

std::string admin_registered_message(const std::string& owner_email) {
  return "An admin account (" + owner_email +
         ") is already registered on this device. Only one admin account is allowed.";
}

ApiResult sign_in(BackendState& backend, const Json& body, SignInKind kind, const HttpsTrust& portal_trust) {
  Result<std::optional<Business>> local = local_sign_in(backend, body, kind);
  if (!local) return local.failure();
  if (local->has_value()) return create_session_reading_state(backend, **local, std::nullopt);
  return portal_sign_in(backend, body, kind, portal_trust);
}

Result<std::string> sign_in_text(BackendState& backend, const Json& body, SignInKind kind,
                                 const HttpsTrust& portal_trust) {
  Result<std::optional<Business>> local = local_sign_in(backend, body, kind);
  if (!local) return local.failure();
  if (local->has_value()) return create_session_text(backend, **local, std::nullopt);
  ApiResult answer = portal_sign_in(backend, body, kind, portal_trust);
  if (!answer) return answer.failure();
  return write_json(*answer);
}

ApiResult device_status(BackendState& backend) {
  Result<std::optional<std::string>> owner = device_owner_email(backend);
  if (!owner) return owner.failure();
  if (!owner->has_value()) {
    return Json{{"locked", false}, {"email", nullptr}, {"name", nullptr}, {"hasMasterPassword", false}};
  }
  Result<std::optional<Business>> business = find_business_by_email_without_state(*backend.database, **owner);
  if (!business) return business.failure();
  const bool known = business->has_value();
  return Json{{"locked", true},
              {"email", **owner},
              {"name", known ? Json((*business)->name) : Json(nullptr)},
              {"hasMasterPassword", known && (*business)->master_password_set == 1}};
}

ApiResult sign_out(BackendState& backend) {
  // An update install started by the owner ends before the owner goes, so
  // that its installer never starts, nor the program ends, for nobody.
  (void)stop_update_install(*backend.update_install, kInstallStopWait);
  // The stored sessions go first: a sign-out that cannot write them leaves
  // the owner signed in, rather than signed out here and not in the store.
  Status deleted = delete_all_sessions(*backend.database);
  if (!deleted) return deleted.failure();
  // An install whose owner was checked before the sessions went, and claimed
  // since, stops as well; one not yet claimed is refused.
  (void)stop_update_install(*backend.update_install, kInstallStopWait);
  std::optional<std::string> token;
  if (auto session = backend.session_token.lock()) token = std::exchange(**session, std::nullopt);
  if (token) {
    if (auto profiles = backend.profile_tokens.lock()) (*profiles)->erase(*token);
  }
  if (auto signed_in = backend.signed_in_business.lock()) **signed_in = std::nullopt;
  // The stored text is left whole while nobody works in it. Changes that fail
  // to fold stay pending, read as before, and fold at the next chance.
  (void)fold_all_pending_changes(*backend.database);
  return Json{{"ok", true}};
}

ApiResult login_route(BackendState& backend, const RouteRequest& request) {
  return sign_in(backend, request.body, SignInKind::Login, backend.services.portal_trust);
}

ApiResult register_route(BackendState& backend, const RouteRequest& request) {
  return sign_in(backend, request.body, SignInKind::Register, backend.services.portal_trust);
}

ApiResult logout_route(BackendState& backend, const RouteRequest&) { return sign_out(backend); }

ApiResult device_status_route(BackendState& backend, const RouteRequest&) { return device_status(backend); }

}  // namespace quorin
