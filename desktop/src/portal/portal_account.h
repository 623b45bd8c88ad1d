#pragma once
// The portal's account calls: sign-in and sign-up with e-mail and portal
// password, the exchange of a finished Google authorization for the portal
// account of that Google user, and the company-profile sync. Every failure is
// the message the user sees; nothing here stores anything.

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "net/https_client.h"
#include "portal/portal_state.h"

namespace quorin {

inline constexpr const char* kInvalidAccountMessage = "Portal returned an invalid account";
inline constexpr const char* kInvalidGoogleAccountMessage = "Portal returned an invalid Google account";
inline constexpr const char* kProfileNotAcceptedMessage = "Company profile was not accepted.";
// The product a Google exchange answer must name.
inline constexpr const char* kPortalProduct = "ordovane";

// A PortalAccount: the portal's "user" object, with "profileToken" set to
// the answer's top-level "profileToken" when the answer has one.

// The account of a sign-in or sign-up answer to a request for `email` (in
// normal form): only "success": true with a user whose id is not null and
// whose e-mail, in normal form, is `email`; else kInvalidAccountMessage.
Result<Json> read_portal_account(const Json& answer, const std::string& email);

// The account of a Google exchange answer: only "success": true for the
// product "ordovane" with a user whose id is not null and whose e-mail
// contains "@"; else kInvalidGoogleAccountMessage.
Result<Json> read_google_account(const Json& answer);

// `mode` "login" or "signup"; `request` is the body of the login or register
// route. Sends the e-mail in normal form, the password as typed and this
// installation's identity (sign-up adds name, business name, phone and the
// country "LK"). Accepts only the answer's account for the e-mail sent
// (read_portal_account). The portal's refusal of what was sent names the
// request's "password" on a sign-in and its "email" on a sign-up.
Result<Json> portal_account_auth(const PortalState& portal, std::string_view mode, const Json& request,
                                 const HttpsTrust& trust = {});

// Trades an authorization code and its PKCE verifier for the account
// (read_google_account).
Result<Json> exchange_google_account(const PortalState& portal, const std::string& code,
                                     const std::string& code_verifier, const std::string& redirect_uri,
                                     const std::string& client_id, const HttpsTrust& trust = {});

// Sends the company profile, with this installation's id, under the owner's
// profile token; the portal must answer "success": true.
Status sync_company_profile(const PortalState& portal, const std::string& profile_token, Json profile,
                            const HttpsTrust& trust = {});

}  // namespace quorin
