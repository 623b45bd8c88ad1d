/*
 * Builds the request bodies of the portal's account calls, sends them through portal_request and
 * checks the answers before anything in them is used. Sign-in and sign-up pass through
 * read_portal_account, the Google exchange through read_google_account, and both end in
 * portal_account, which picks out what the caller receives. The small readers at the top turn
 * missing or mistyped members into null or empty text, so the checks need no separate tests for
 * them.
 */
#include "portal/portal_account.h"

#include "db/store.h"
#include "portal/portal_request.h"

namespace quorin {
namespace {

// Has static lifetime so that member can return a reference to it.
const Json kNull;

// Gives null for a missing member and for anything that is not an object, so calls can be nested.
// The reference may point into `object`, which must outlive it.
const Json& member(const Json& object, const char* name) {
  if (!object.is_object()) return kNull;
  auto found = object.find(name);
  return found == object.end() ? kNull : *found;
}

std::string text_or_empty(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

bool succeeded(const Json& answer) {
  const Json& success = member(answer, "success");
  // Only the boolean true counts; the text "true" or the number 1 does not.
  return success.is_boolean() && success.get<bool>();
}

bool has_user_id(const Json& answer) { return !member(member(answer, "user"), "id").is_null(); }

std::string user_email(const Json& answer) { return text_or_empty(member(member(answer, "user"), "email")); }

// Call this only after has_user_id has passed: that proves both the answer and its "user" are
// objects, which the member accesses below rely on.
Json portal_account(const Json& answer) {
  Json account = member(answer, "user");
  if (answer.contains("profileToken")) account["profileToken"] = answer["profileToken"];
  return account;
}

// An absent member is sent as null rather than left out of the body.
Json copied_or_null(const Json& request, const char* name) { return member(request, name); }

}  // namespace

Result<Json> read_portal_account(const Json& answer, const std::string& email) {
  // Only the answer's address is normalized here, so `email` must already be in normal form or
  // equal addresses would not match.
  const bool accepted = succeeded(answer) && has_user_id(answer) && normalize_email(user_email(answer)) == email;
  if (!accepted) return fail(kInvalidAccountMessage);
  return portal_account(answer);
}

Result<Json> read_google_account(const Json& answer) {
  const Json& product = member(answer, "product");
  // The type is tested before get, which throws on a value that is not a string. The exchange
  // sends no e-mail, so there is none to compare; an "@" is all that is asked.
  const bool accepted = succeeded(answer) && product.is_string() && product.get<std::string>() == kPortalProduct &&
                        has_user_id(answer) && user_email(answer).find('@') != std::string::npos;
  if (!accepted) return fail(kInvalidGoogleAccountMessage);
  return portal_account(answer);
}

Result<Json> portal_account_auth(const PortalState& portal, std::string_view mode, const Json& request,
                                 const HttpsTrust& trust) {
  // The same normalized address is sent and later compared with the answer's.
  std::string email = normalize_email(text_or_empty(member(request, "email")));
  Json body = {{"email", email},
               {"password", text_or_empty(member(request, "password"))},
               {"device", {{"installationId", portal.installation_id}, {"appVersion", portal.app_version}}}};
  if (mode == "signup") {
    body["name"] = copied_or_null(request, "name");
    body["businessName"] = copied_or_null(request, "businessName");
    body["phone"] = copied_or_null(request, "phone");
    body["country"] = "LK";
  }
  Result<Json> answer = portal_request(portal, "/api/kvt/auth/" + std::string(mode), body, std::nullopt, trust);
  // portal_request gives this code for a 401 or 409 that carries the portal's own words. The
  // refusal is made anew to add the field at fault, which depends on the mode and not on the
  // status.
  if (!answer && answer.failure().code == RefusalCode::check) {
    // A sign-in is refused its password, a sign-up its address.
    return refuse(RefusalCode::check, answer.error(), {mode == "signup" ? "email" : "password"});
  }
  // Other failures, such as an unreachable portal, pass through without a field.
  if (!answer) return answer.failure();
  return read_portal_account(*answer, email);
}

Result<Json> exchange_google_account(const PortalState& portal, const std::string& code,
                                     const std::string& code_verifier, const std::string& redirect_uri,
                                     const std::string& client_id, const HttpsTrust& trust) {
  Json body = {{"code", code},
               {"codeVerifier", code_verifier},
               {"redirectUri", redirect_uri},
               {"clientId", client_id},
               {"device",
                {{"installationId", portal.installation_id},
                 {"appVersion", portal.app_version},
                 {"platform", "windows"},
                 {"mode", "desktop"}}}};
  Result<Json> answer = portal_request(portal, "/api/kvt/auth/google/exchange", body, std::nullopt, trust);
  if (!answer) return answer.failure();
  return read_google_account(*answer);
}

Status sync_company_profile(const PortalState& portal, const std::string& profile_token, Json profile,
                            const HttpsTrust& trust) {
  // `profile` is the function's own copy, so the caller's stays as it was. Setting a named member
  // on an array or a text would throw, hence the test.
  if (profile.is_object()) profile["installationId"] = portal.installation_id;
  Result<Json> answer = portal_request(portal, "/api/kvt/profile", profile, profile_token, trust);
  if (!answer) return answer.failure();
  // An explicit "success": false has already failed inside portal_request; this catches answers
  // where the member is missing or not a boolean.
  if (!succeeded(*answer)) return fail(kProfileNotAcceptedMessage);
  return {};
}

}  // namespace quorin
