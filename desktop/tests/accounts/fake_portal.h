#pragma once
// The maker's portal, played in memory over HTTPS on 127.0.0.1: sign-up and
// sign-in with a portal password, the Google exchange with a PKCE check
// against the codes that the fake Google consent issued, and the
// company-profile sync under a profile token, and the update feed, which
// offers nothing (status 204) until a release is scripted. A scripted reply
// for a path takes the place of its normal answer (refusals, slow, held or
// malformed answers, releases and their packages).
//
// For programs outside the test process it also plays Google's consent page
// at Google's authorization path: a GET there with the parameters the
// program put in Google's address issues a code for the Google account set
// up here and answers {"redirect": "<redirect_uri>?code=...&state=..."}, the
// address where Google would send the browser.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "support/https_server.h"

namespace quorin::testing {

inline constexpr const char* kGoogleConsentPath = "/o/oauth2/v2/auth";
inline constexpr const char* kUpdateFeedPrefix = "/api/software/updates/kvt/stable/";

class FakePortal {
 public:
  explicit FakePortal(const TestCertificates& certificates);

  std::string base_url() const { return server_.base_url(); }
  std::vector<ReceivedRequest> requests() const { return server_.requests(); }
  std::vector<ReceivedRequest> requests_to(const std::string& path) const;

  // Every later request to `path` gets `reply` until the script is cleared.
  void script(const std::string& path, Reply reply);
  void clear_scripts();
  // Lets the scripted answers held at the gate go on (see Reply::gate).
  void open_gate(const std::string& name) { server_.open_gate(name); }

  void add_account(const std::string& email, const std::string& password, const std::string& name);
  // What Google's consent would give the portal for a code: the user, and the
  // PKCE challenge and redirect address the authorization was made with.
  std::string issue_google_code(const Json& user, const std::string& code_challenge,
                                const std::string& redirect_uri);
  // The account that the consent path signs in; without one it refuses.
  void set_google_account(const std::string& email, const std::string& name);
  // The profiles synced so far, oldest first.
  std::vector<Json> synced_profiles() const;
  // The profile token last given to that e-mail's account.
  std::optional<std::string> profile_token_of(const std::string& email) const;

 private:
  struct Account {
    Json user;
    std::string password;
  };
  struct GoogleCode {
    Json user;
    std::string challenge;
    std::string redirect_uri;
  };

  Reply answer(const ReceivedRequest& request);
  Reply google_consent(const std::string& target);
  std::string new_google_code(const Json& user, const std::string& code_challenge, const std::string& redirect_uri);
  Reply sign_in(const Json& body, bool sign_up);
  Reply google_exchange(const Json& body);
  Reply profile(const ReceivedRequest& request, const Json& body);
  Json signed_in(const Json& user);

  mutable std::mutex mutex_;
  std::map<std::string, Reply> scripts_;
  std::map<std::string, Account> accounts_;       // by e-mail
  std::map<std::string, std::string> tokens_;     // profile token -> e-mail
  std::map<std::string, GoogleCode> google_codes_;
  std::optional<Json> google_account_;
  std::vector<Json> profiles_;
  int next_id_ = 1;
  HttpsServer server_;  // last: it answers from the members above
};

}  // namespace quorin::testing
