/*
 * Answers the portal's requests from maps in memory. The server hands each request to answer,
 * which holds mutex_ throughout and picks a scripted reply before any normal one; the private
 * handlers rely on that lock and take none themselves. In a Google sign-in, consent stores a code
 * with its PKCE challenge, the exchange uses up the code and checks the verifier, and signed_in
 * creates the profile token that the profile sync later demands. A Google account must be set
 * before consent is asked for.
 */
#include "accounts/fake_portal.h"

#include <cctype>

#include "accounts/fake_browser.h"
#include "base/digest.h"
#include "base/encoding.h"
#include "base/random.h"

namespace quorin::testing {
namespace {

Reply json_reply(int status, const Json& body) { return Reply{status, write_json(body)}; }

Reply refusal(int status, const std::string& error) {
  return json_reply(status, {{"success", false}, {"error", error}});
}

// A missing field, a field of another type and an empty string all read as "", so the handlers
// refuse them through their ordinary comparisons and lookups.
std::string text(const Json& body, const char* name) {
  return body.is_object() && body.contains(name) && body[name].is_string() ? body[name].get<std::string>() : "";
}

// The S256 form of PKCE: base64url without padding. A 32-byte hash gives 44 base64 characters, of
// which the last is "=", so 43 remain.
std::string pkce_challenge(const std::string& verifier) {
  std::string encoded = to_base64(sha256(verifier));
  for (char& c : encoded) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return encoded.substr(0, encoded.find('='));
}

// Percent-encodes everything but letters, digits and "-._~".
std::string query_value(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (char c : text) {
    // A plain char may be negative, which isalnum does not allow and which would give a wrong
    // index into kDigits. For "/", 0x2f, the halves 2 and 15 give "%2F".
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kDigits[byte >> 4];
      encoded += kDigits[byte & 0x0f];
    }
  }
  return encoded;
}

}  // namespace

FakePortal::FakePortal(const TestCertificates& certificates)
    : server_(certificates, [this](const ReceivedRequest& request) { return answer(request); }) {}

// The comparison covers the whole target, so a request with a query matches only if path includes
// that query.
std::vector<ReceivedRequest> FakePortal::requests_to(const std::string& path) const {
  std::vector<ReceivedRequest> matching;
  for (const ReceivedRequest& request : server_.requests()) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

void FakePortal::script(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  scripts_[path] = std::move(reply);
}

void FakePortal::clear_scripts() {
  std::lock_guard lock(mutex_);
  scripts_.clear();
}

// An e-mail already present is overwritten, with a new id and password.
void FakePortal::add_account(const std::string& email, const std::string& password, const std::string& name) {
  std::lock_guard lock(mutex_);
  accounts_[email] = Account{{{"id", next_id_++}, {"email", email}, {"name", name}}, password};
}

std::string FakePortal::issue_google_code(const Json& user, const std::string& code_challenge,
                                          const std::string& redirect_uri) {
  std::lock_guard lock(mutex_);
  return new_google_code(user, code_challenge, redirect_uri);
}

// The caller must hold mutex_. The consent path already does, and going through issue_google_code
// there would lock the same non-recursive mutex twice.
std::string FakePortal::new_google_code(const Json& user, const std::string& code_challenge,
                                        const std::string& redirect_uri) {
  std::string code = "4/" + random_token_hex();
  google_codes_[code] = GoogleCode{user, code_challenge, redirect_uri};
  return code;
}

void FakePortal::set_google_account(const std::string& email, const std::string& name) {
  std::lock_guard lock(mutex_);
  // Shares the counter with the portal accounts: after one add_account the next Google id is
  // "google-2".
  google_account_ = Json{{"id", "google-" + std::to_string(next_id_++)}, {"email", email}, {"name", name}};
}

std::vector<Json> FakePortal::synced_profiles() const {
  std::lock_guard lock(mutex_);
  return profiles_;
}

std::optional<std::string> FakePortal::profile_token_of(const std::string& email) const {
  std::lock_guard lock(mutex_);
  std::optional<std::string> latest;
  for (const auto& [token, owner] : tokens_) {
    if (owner == email) latest = token;
  }
  return latest;
}

Reply FakePortal::answer(const ReceivedRequest& request) {
  std::lock_guard lock(mutex_);
  // Matched on the full target, before method and body are looked at, so a script also covers
  // requests that would be refused below. The reply is copied and the script stays for the next
  // request.
  if (auto scripted = scripts_.find(request.path); scripted != scripts_.end()) return scripted->second;
  // request.path still carries the query, so it is cut off for the comparison but passed on whole
  // to the consent.
  if (request.method == "GET" && request.path.substr(0, request.path.find('?')) == kGoogleConsentPath) {
    return google_consent(request.path);
  }
  if (request.method == "GET" && request.path.starts_with(kUpdateFeedPrefix)) return Reply{204, ""};
  // Consent and update feed are GET requests and must be handled above this line. The body is
  // checked before the path, so malformed JSON to an unknown path gives 400, not 404.
  if (request.method != "POST") return refusal(405, "Method not allowed");
  Result<Json> body = read_json(request.body);
  if (!body || !body->is_object()) return refusal(400, "Malformed request");
  if (request.path == "/api/kvt/auth/signup") return sign_in(*body, true);
  if (request.path == "/api/kvt/auth/login") return sign_in(*body, false);
  if (request.path == "/api/kvt/auth/google/exchange") return google_exchange(*body);
  if (request.path == "/api/kvt/profile") return profile(request, *body);
  return refusal(404, "Not found");
}

// Adds a token without removing earlier ones, so older sessions of the same e-mail keep working.
Json FakePortal::signed_in(const Json& user) {
  std::string token = "pt-" + random_token_hex();
  tokens_[token] = text(user, "email");
  return {{"success", true}, {"user", user}, {"profileToken", token}};
}

// A sign-up stores the account and then falls through to the password check, which it passes with
// the password just stored. An unknown e-mail and a wrong password get the same 401.
Reply FakePortal::sign_in(const Json& body, bool sign_up) {
  std::string email = text(body, "email");
  std::string password = text(body, "password");
  if (sign_up) {
    if (accounts_.contains(email)) return refusal(409, "An account with this email already exists.");
    accounts_[email] = Account{{{"id", next_id_++}, {"email", email}, {"name", body.value("name", Json())}}, password};
  }
  auto account = accounts_.find(email);
  if (account == accounts_.end() || account->second.password != password) {
    return refusal(401, "Invalid email or password.");
  }
  return json_reply(200, signed_in(account->second.user));
}

Reply FakePortal::google_consent(const std::string& target) {
  if (!google_account_) return refusal(400, "No Google account is set up on this portal.");
  std::map<std::string, std::string> parameters = query_parameters(target);
  // The reference stays valid although later lookups may insert empty entries, since std::map does
  // not move its elements.
  const std::string& redirect_uri = parameters["redirect_uri"];
  bool well_formed = !parameters["client_id"].empty() && parameters["response_type"] == "code" &&
                     !parameters["state"].empty() && !parameters["code_challenge"].empty() &&
                     parameters["code_challenge_method"] == "S256" && redirect_uri.starts_with("http://127.0.0.1:");
  if (!well_formed) return refusal(400, "The authorization request is not valid.");
  std::string code = new_google_code(*google_account_, parameters["code_challenge"], redirect_uri);
  // Code and state are encoded again because query_parameters decoded the state and each code
  // contains a "/".
  return json_reply(200, {{"redirect", redirect_uri + "?code=" + query_value(code) +
                                           "&state=" + query_value(parameters["state"])}});
}

Reply FakePortal::google_exchange(const Json& body) {
  auto code = google_codes_.find(text(body, "code"));
  if (code == google_codes_.end()) return refusal(400, "Google sign-in code is not valid.");
  // Copied because the erase destroys the stored entry. Erasing before the checks means that a
  // wrong verifier or redirect address uses up the code too.
  GoogleCode issued = code->second;
  google_codes_.erase(code);  // a code is good for one exchange
  if (pkce_challenge(text(body, "codeVerifier")) != issued.challenge || text(body, "redirectUri") != issued.redirect_uri) {
    return refusal(400, "Google sign-in code is not valid.");
  }
  // The user comes from the code itself, so a Google sign-in needs no entry in accounts_.
  Json answer = signed_in(issued.user);
  answer["product"] = "ordovane";
  return json_reply(200, answer);
}

Reply FakePortal::profile(const ReceivedRequest& request, const Json& body) {
  auto authorization = request.headers.find("authorization");
  std::string token = authorization == request.headers.end() ? "" : authorization->second;
  // The prefix test runs first, so substr(7) is reached only when "Bearer " is there to be
  // skipped. A refused profile is not stored.
  if (!token.starts_with("Bearer ") || !tokens_.contains(token.substr(7))) {
    return refusal(401, "Sign in again to sync your company.");
  }
  profiles_.push_back(body);
  return json_reply(200, {{"success", true}});
}

}  // namespace quorin::testing
