#pragma once
// The address of Google's OAuth 2.0 consent page for one sign-in attempt.

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

inline constexpr const char* kGoogleAuthorizationEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";
// Google's OAuth client ids for installed applications end with this.
inline constexpr std::string_view kGoogleClientIdSuffix = ".apps.googleusercontent.com";

// Whether a client id has Google's form for installed applications.
bool is_google_desktop_client_id(std::string_view client_id);

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a space
// becomes "+", every other byte "%XX".
std::string form_encode(std::string_view text);

// The reverse: "+" reads as a space, "%XX" as its byte; any other "%" stays.
std::string form_decode(std::string_view text);

// The endpoint with client_id, redirect_uri, response_type "code", scope
// "openid email profile", state, code_challenge, code_challenge_method
// "S256", prompt "select_account" and, when the hint is not blank, the
// trimmed login_hint, in that order.
std::string google_authorization_url(const std::string& client_id, const std::string& redirect_uri,
                                     const std::string& state, const std::string& code_challenge,
                                     const std::optional<std::string>& login_hint);

}  // namespace quorin
