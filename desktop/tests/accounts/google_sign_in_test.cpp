/*
 * Exercises the Google sign-in from the consent address to the collected outcome, with a fake
 * portal and a scripted browser in place of the real ones. start_google_sign_in registers an
 * attempt in a shared, locked map and opens the browser; a loopback listener takes the callback,
 * the code is exchanged at the portal, and poll_google_sign_in hands out the result. An attempt
 * leaves the map when its outcome is collected, when it is cancelled or when it is purged after
 * its time. The later tests check the helpers on their own: callback parsing, encoding, PKCE, the
 * browser guard and the result page.
 */
#include "google_login/google_sign_in.h"

#include <gtest/gtest.h>

#include <regex>

#include "accounts/fake_browser.h"
#include "accounts/fake_portal.h"
#include "accounts/portal_fixture.h"
#include "google_login/authorization_url.h"
#include "google_login/pkce.h"
#include "google_login/sign_in_page.h"
#include "platform/browser.h"

namespace quorin {
namespace {

using testing::FakeBrowser;
using testing::LoopbackAnswer;
using Parameters = std::map<std::string, std::string>;

constexpr const char* kClientId = "407408718192.apps.googleusercontent.com";
const Json kGoogleUser = {{"id", "g-17"}, {"email", "nimal@coolair.lk"}, {"name", "Nimal"}};

std::string callback(const std::string& query) { return std::string(kGoogleCallbackPath) + "?" + query; }

// Holds one portal and one map of attempts per test. The visits run apart from the test body, so
// results are read through outcome() and the browser's recorded answers.
class GoogleSignIn : public ::testing::Test {
 protected:
  GoogleSignIn()
      : portal_(std::make_shared<PortalState>(testing::portal_at(fake_portal_.base_url(), kClientId))),
        pending_(std::make_shared<PendingGoogleSignIns>()) {}

  ~GoogleSignIn() override {
    // The lock can fail, and a destructor must not throw, so a failed lock is passed over.
    if (auto attempts = pending_->lock()) (*attempts)->clear();  // lets every listener stop
  }

  // A browser where the user consents: Google issues a code for the
  // attempt's challenge and sends the browser to the callback.
  FakeBrowser::Visit consenting(std::vector<std::string> before = {}) {
    // The targets in `before` are fetched in order ahead of the genuine callback, so answer number
    // before.size() belongs to the genuine one. The list is captured by value because the visit
    // outlives this call.
    return [this, before](const Parameters& consent, int port, FakeBrowser& browser) {
      for (const std::string& target : before) browser.record(testing::loopback_get(port, target));
      std::string code = fake_portal_.issue_google_code(kGoogleUser, consent.at("code_challenge"),
                                                        consent.at("redirect_uri"));
      browser.record(testing::loopback_get(port, callback("state=" + consent.at("state") + "&code=" + code +
                                                          "&scope=email+profile")));
    };
  }

  GoogleSignInPeers peers(FakeBrowser& browser) {
    // The browser is held by reference and must live as long as the peers can be used to open an
    // address.
    return GoogleSignInPeers{[&browser](const std::string& url) { return browser.open(url); },
                             testing::test_trust()};
  }

  Result<std::string> start(FakeBrowser& browser, std::optional<std::string> hint = std::nullopt) {
    return start_google_sign_in(pending_, portal_, hint, peers(browser));
  }

  // Polls until the attempt has an outcome.
  Result<std::optional<Json>> outcome(const std::string& id) {
    // About 10 seconds in all, which must stay above the 6.5 second portal delay scripted in one
    // of the tests.
    for (int round = 0; round < 400; ++round) {
      Result<std::optional<Json>> polled = poll_google_sign_in(*pending_, id);
      // Both a failure and a value end the wait; success without a value means the attempt is
      // still pending.
      if (!polled || polled->has_value()) return polled;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return fail("still pending");
  }

  // Must be declared before portal_, because members are built in this order and the constructor
  // reads the fake portal's base_url() to make portal_.
  testing::FakePortal fake_portal_{testing::test_certificates()};
  std::shared_ptr<PortalState> portal_;
  std::shared_ptr<PendingGoogleSignIns> pending_;
};

TEST_F(GoogleSignIn, CompletesThroughTheLoopbackCallbackWithPkceAndState) {
  // Two stray requests come first: a path that is not the callback, and a callback with a wrong
  // state. Neither may end the attempt or use up its code.
  FakeBrowser browser(consenting({"/favicon.ico", callback("state=forged&code=4/stolen")}));
  Result<std::string> id = start(browser, std::string("  owner@coolair.lk "));
  ASSERT_TRUE(id.ok()) << id.error();
  // 64 hexadecimal digits hold 32 bytes.
  EXPECT_TRUE(std::regex_match(*id, std::regex("[0-9a-f]{64}")));

  Result<std::optional<Json>> account = outcome(*id);
  ASSERT_TRUE(account.ok()) << account.error();
  ASSERT_TRUE(account->has_value());
  EXPECT_EQ((**account)["email"], "nimal@coolair.lk");
  EXPECT_EQ((**account)["profileToken"], *fake_portal_.profile_token_of("nimal@coolair.lk"));
  EXPECT_EQ(poll_google_sign_in(*pending_, *id).error(), "Google sign-in expired. Please try again.")
      << "an outcome is collected once";

  browser.finish();
  std::string url = browser.opened().at(0);
  EXPECT_TRUE(url.starts_with("https://accounts.google.com/o/oauth2/v2/auth?client_id=407408718192.apps."));
  Parameters consent = testing::query_parameters(url);
  // Nine includes login_hint, which is sent here because a hint was given; without one it is left
  // out.
  EXPECT_EQ(consent.size(), 9u);
  EXPECT_TRUE(std::regex_match(consent["redirect_uri"], std::regex(R"(http://127\.0\.0\.1:\d+/api/google/callback)")));
  EXPECT_EQ(consent["response_type"], "code");
  EXPECT_EQ(consent["scope"], "openid email profile");
  EXPECT_TRUE(std::regex_match(consent["state"], std::regex("[0-9a-f]{64}")));
  // The state travels through the browser and the id is what polling uses, so a page that sees one
  // must not learn the other.
  EXPECT_NE(consent["state"], *id);
  // A SHA-256 digest has 256 bits, and at 6 bits a character base64url needs 43 characters without
  // padding.
  EXPECT_EQ(consent["code_challenge"].size(), 43u);
  EXPECT_EQ(consent["code_challenge_method"], "S256");
  EXPECT_EQ(consent["prompt"], "select_account");
  // The hint was passed with spaces around it, so this also checks the trimming.
  EXPECT_EQ(consent["login_hint"], "owner@coolair.lk");

  std::vector<LoopbackAnswer> answers = browser.answers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].status, 404);
  EXPECT_EQ(answers[0].body, "");
  EXPECT_EQ(answers[1].status, 200) << "a forged state gets the failure page";
  EXPECT_NE(answers[1].body.find("<body class=\"failure\">"), std::string::npos);
  EXPECT_EQ(answers[2].status, 200) << "the listener kept waiting for the right state";
  EXPECT_EQ(answers[2].body, render_sign_in_page(true));
  for (const auto& [name, value] : sign_in_page_headers()) {
    std::string lower_name = name;
    // The recorded answer is looked up by lower-case header names, while sign_in_page_headers()
    // may use capitals.
    for (char& c : lower_name) c = static_cast<char>(std::tolower(c));
    EXPECT_EQ(answers[2].headers[lower_name], value) << name;
  }

  auto exchanges = fake_portal_.requests_to("/api/kvt/auth/google/exchange");
  ASSERT_EQ(exchanges.size(), 1u);
  Json exchange = *read_json(exchanges[0].body);
  // Hashing the verifier that reached the portal must give the challenge Google was shown, which
  // ties both ends of PKCE to one attempt.
  EXPECT_EQ(code_challenge(exchange["codeVerifier"].get<std::string>()), consent["code_challenge"]);
  EXPECT_EQ(exchange["redirectUri"], consent["redirect_uri"]);
  EXPECT_EQ(exchange["clientId"], kClientId);
}

TEST_F(GoogleSignIn, EveryUnfinishedAuthorizationEndsWithItsOwnMessage) {
  struct Case {
    const char* name;
    // The query is a function because the state exists only once the attempt has been started.
    std::function<std::string(const Parameters&)> query;
    const char* message;
  };
  // Each query carries the right state, so the attempt ends instead of waiting on. The "other
  // error" case also has a code, which shows that an error wins over it. An overlong code of 8193
  // characters is treated as missing and does not reach the portal's own message.
  const std::vector<Case> cases = {
      {"consent refused", [](const Parameters& c) { return "error=access_denied&state=" + c.at("state"); },
       "Google sign-in was cancelled."},
      {"other error", [](const Parameters& c) { return "state=" + c.at("state") + "&error=server_error&code=4/x"; },
       "Google could not authorize this sign-in."},
      {"no code", [](const Parameters& c) { return "state=" + c.at("state"); }, "Google authorization code is missing."},
      {"empty code", [](const Parameters& c) { return "code=&state=" + c.at("state"); },
       "Google authorization code is missing."},
      {"code too long", [](const Parameters& c) { return "state=" + c.at("state") + "&code=" + std::string(8193, 'c'); },
       "Google authorization code is missing."},
      {"code the portal does not know", [](const Parameters& c) { return "state=" + c.at("state") + "&code=4/unknown"; },
       "Google sign-in code is not valid."},
  };
  for (const Case& c : cases) {
    // The visit refers to the loop's `c` and to the test's locals, so browser.finish() is called
    // before the round ends.
    FakeBrowser browser([&](const Parameters& consent, int port, FakeBrowser& self) {
      self.record(testing::loopback_get(port, callback(c.query(consent))));
    });
    Result<std::string> id = start(browser);
    ASSERT_TRUE(id.ok()) << id.error();
    Result<std::optional<Json>> polled = outcome(*id);
    ASSERT_FALSE(polled.ok()) << c.name;
    EXPECT_EQ(polled.error(), c.message) << c.name;
    browser.finish();
    ASSERT_EQ(browser.answers().size(), 1u) << c.name;
    // The unknown code gets the failure page too, so the page is rendered after the portal has
    // answered.
    EXPECT_EQ(browser.answers()[0].body, render_sign_in_page(false)) << c.name;
    // A failure is handed out once, just like an account.
    EXPECT_EQ(poll_google_sign_in(*pending_, *id).error(), "Google sign-in expired. Please try again.");
  }
}

TEST_F(GoogleSignIn, TheVerifierOfAnotherAttemptDoesNotRedeemTheCode) {
  // Google issued the code for a challenge that is not this attempt's.
  FakeBrowser browser([&](const Parameters& consent, int port, FakeBrowser& self) {
    // The challenge comes from a fresh verifier, so the one this attempt sends cannot match it.
    // The state and redirect address are right, which leaves PKCE as the sole reason for the
    // refusal.
    std::string code = fake_portal_.issue_google_code(kGoogleUser, code_challenge(new_code_verifier()),
                                                      consent.at("redirect_uri"));
    self.record(testing::loopback_get(port, callback("state=" + consent.at("state") + "&code=" + code)));
  });
  Result<std::string> id = start(browser);
  ASSERT_TRUE(id.ok());
  EXPECT_EQ(outcome(*id).error(), "Google sign-in code is not valid.");
}

TEST_F(GoogleSignIn, WaitsWhileThePortalExchangesAndFailsWhenItNeverAnswers) {
  // The reply is a success by content but comes after 6.5 seconds. The expected error shows that
  // the exchange gives up before then.
  fake_portal_.script("/api/kvt/auth/google/exchange",
                      testing::Reply{200, R"({"success":true})", "application/json", std::chrono::milliseconds(6500)});
  FakeBrowser browser(consenting());
  Result<std::string> id = start(browser);
  ASSERT_TRUE(id.ok());
  // Waits until the portal has received the exchange, so that the next poll falls inside it and
  // not before the callback.
  while (fake_portal_.requests_to("/api/kvt/auth/google/exchange").empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Result<std::optional<Json>> during = poll_google_sign_in(*pending_, *id);
  ASSERT_TRUE(during.ok());
  EXPECT_FALSE(during->has_value()) << "pending while the portal exchanges";
  EXPECT_EQ(outcome(*id).error(), "Unable to reach the Quorin portal. Check your connection and try again.");
}

TEST_F(GoogleSignIn, RefusesToStartWithoutAClientIdOrBeyondFiveAttempts) {
  FakeBrowser idle([](const Parameters&, int, FakeBrowser&) {});
  // The four cases are an empty id, one without the Google ending, one with more text after the
  // ending, and the ending without its leading dot.
  for (std::string client_id : {"", "407408718192", "407408718192.apps.googleusercontent.com.evil.lk",
                                "apps.googleusercontent.com"}) {
    portal_->config.google_client_id = client_id;
    EXPECT_EQ(start(idle).error(), "Google Desktop OAuth client ID is not configured.") << client_id;
  }
  portal_->config.google_client_id = kClientId;

  std::vector<std::string> ids;
  // The idle browser sends no callback, so these five attempts stay pending and fill the limit.
  for (int attempt = 0; attempt < 5; ++attempt) ids.push_back(*start(idle));
  EXPECT_EQ(start(idle).error(), "Finish or cancel an existing Google sign-in first.");
  // Cancelling one of the five frees its place, which the successful start below takes.
  cancel_google_sign_in(*pending_, ids[0]);
  EXPECT_EQ(poll_google_sign_in(*pending_, ids[0]).error(), "Google sign-in expired. Please try again.");
  ASSERT_TRUE(start(idle).ok());
  EXPECT_EQ(testing::query_parameters(idle.opened().at(0)).count("login_hint"), 0u);
  // Cancelling an unknown id must simply return; there is no result to check.
  cancel_google_sign_in(*pending_, "no-such-attempt");
}

TEST_F(GoogleSignIn, ABrowserThatCannotStartLeavesNoAttempt) {
  GoogleSignInPeers broken{[](const std::string&) -> Status { return fail("Unable to open your browser. Please try again."); },
                           testing::test_trust()};
  // The attempt must not stay behind when the browser fails, or it would keep one of the five
  // places. The blank hint does not stop the start from reaching the browser.
  Result<std::string> id = start_google_sign_in(pending_, portal_, std::string(" "), broken);
  ASSERT_FALSE(id.ok());
  EXPECT_EQ(id.error(), "Unable to open your browser. Please try again.");
  EXPECT_TRUE((*pending_->lock())->empty());
}

TEST_F(GoogleSignIn, ACancelledAttemptsListenerStops) {
  int port = 0;
  // The visit writes the port, and the test reads it only after browser.finish().
  FakeBrowser browser([&](const Parameters&, int listener_port, FakeBrowser&) { port = listener_port; });
  Result<std::string> id = start(browser);
  ASSERT_TRUE(id.ok());
  browser.finish();
  // A request for another path gets 404 and leaves the listener running, so the silence checked
  // below is due to the cancel.
  EXPECT_EQ(testing::loopback_get(port, "/").status, 404);
  cancel_google_sign_in(*pending_, *id);
  // Gives the listener time to notice that its attempt is gone, since cancelling does not have to
  // stop it at once.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(testing::loopback_get(port, callback("state=x")).status, 0) << "nobody listens any more";
}

TEST(GoogleSignInAttempts, ThePurgeRemovesEveryAttemptWhoseTimeIsUp) {
  // One fixed time is used for the expiry values and the purge, so the boundary case is exact.
  auto now = std::chrono::steady_clock::now();
  std::map<std::string, PendingGoogleSignIn> attempts;
  attempts["old"].expires_at = now - std::chrono::seconds(1);
  // An attempt expiring exactly now is removed; it is kept only while its time lies ahead.
  attempts["due"].expires_at = now;
  attempts["exchanging"].expires_at = now - std::chrono::seconds(2);
  // A running exchange does not protect an attempt whose time is up.
  attempts["exchanging"].outcome = PendingGoogleSignIn::Exchanging{};
  attempts["fresh"].expires_at = now + std::chrono::seconds(1);
  purge_expired_sign_ins(attempts, now);
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_TRUE(attempts.contains("fresh"));
}

TEST(GoogleCallbackParameters, TakesTheLastOfEachNameFormDecoded) {
  // The second state replaces the first, giving s2, and the part from "#" on is dropped, so s3 is
  // not seen. In the code, %2F becomes a slash and the plus a space.
  CallbackParameters a = callback_parameters("/api/google/callback?state=s1&code=4%2F0A+b&state=s2#state=s3");
  EXPECT_EQ(a.state, "s2");
  EXPECT_EQ(a.code, "4/0A b");
  EXPECT_EQ(a.error, std::nullopt);
  // A name without "=" gives an empty text and the empty piece between the two "&" is skipped. An
  // absent name stays nullopt, so callers can tell it from an empty value.
  CallbackParameters b = callback_parameters("/api/google/callback?error&&state=");
  EXPECT_EQ(b.error, "");
  EXPECT_EQ(b.state, "");
  EXPECT_EQ(b.code, std::nullopt);
  CallbackParameters c = callback_parameters("/api/google/callback");
  EXPECT_FALSE(c.state || c.code || c.error);
}

TEST(GoogleAuthorization, ClientIdsAndEncodingFollowGooglesForms) {
  // The bare ending passes, so the check asks for nothing in front of the dot.
  EXPECT_TRUE(is_google_desktop_client_id(".apps.googleusercontent.com"));
  EXPECT_FALSE(is_google_desktop_client_id("x.apps.googleusercontent.co"));
  // Form encoding differs from plain percent encoding: a space becomes a plus, the tilde is
  // escaped and the asterisk is not. The last letter is two UTF-8 bytes, escaped one by one.
  EXPECT_EQ(form_encode("a b/c:d?e=f&g~h*i-j.k_l\xc3\xa9"), "a+b%2Fc%3Ad%3Fe%3Df%26g%7Eh*i-j.k_l%C3%A9");
  // Broken escapes, here %zz and a %4 cut short at the end, are kept as they are instead of
  // failing.
  EXPECT_EQ(form_decode("a+b%2Fc%C3%A9%zz%4"), "a b/c\xc3\xa9%zz%4");
  // The 24 bits split into 62, 63, 63, 62, which are exactly the two characters where base64url
  // differs from ordinary base64.
  EXPECT_EQ(base64url(std::string("\xfb\xff\xfe", 3)), "-__-");
  // RFC 7636 appendix B.
  EXPECT_EQ(code_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // 43 characters is the shortest verifier RFC 7636 allows.
  EXPECT_EQ(new_code_verifier().size(), 43u);
}

TEST(SystemBrowser, IsGivenHttpsAddressesOnly) {
  // Plain http is refused even for Google's own host, so the scheme decides and not the address.
  for (const char* url : {"http://accounts.google.com/", "file:///etc/passwd", "javascript:alert(1)", ""}) {
    EXPECT_EQ(open_in_browser(url).error(), "Unable to open your browser. Please try again.") << url;
  }
}

TEST(GoogleSignInPage, FillsEveryPlaceholderAndLoadsNothing) {
  std::string page = render_sign_in_page(true);
  // Placeholders are marked with double underscores, so one left unfilled would show up here.
  EXPECT_EQ(page.find("__"), std::string::npos);
  EXPECT_NE(page.find("<title>You're signed in. · QUORIN KVT</title>"), std::string::npos);
  EXPECT_NE(page.find("Google account connected"), std::string::npos);
  EXPECT_NE(page.find("Your field service workspace is ready for you."), std::string::npos);
  EXPECT_NE(page.find("data:image/png;base64,iVBORw0KGgo"), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos) << "no address outside the page";
  std::string failed = render_sign_in_page(false);
  EXPECT_NE(failed.find("Sign-in not completed."), std::string::npos);
  EXPECT_NE(failed.find("Start a new Google sign-in from the app."), std::string::npos);
  // These eight bytes are the PNG signature.
  EXPECT_EQ(application_icon_png().substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace quorin
