/*
 * Sends sign-in, sign-up, Google exchange and profile sync calls over HTTPS to a local server,
 * then checks both ends: the JSON body the server recorded and the account or message the caller
 * got back. Most tests build a Peer, which gives one fixed answer to whatever is asked; the last
 * test uses FakePortal, which remembers accounts from one call to the next. Calls meant to reach a
 * server pass test_trust(), because its certificate comes from the tests' own authority. The
 * device values expected in the bodies are the fixed ones that portal_at puts into the state.
 */
#include "portal/portal_account.h"

#include <gtest/gtest.h>

#include "accounts/fake_portal.h"
#include "accounts/portal_fixture.h"
#include "support/https_server.h"

namespace quorin {
namespace {

using testing::HttpsServer;
using testing::ReceivedRequest;
using testing::Reply;

constexpr const char* kClientId = "123-abc.apps.googleusercontent.com";

// Members are initialised in declaration order, so server has to stay above portal: portal is
// built from server.base_url(). The handler copies answer, since the constructor's parameter is
// gone by the time a request arrives.
struct Peer {
  explicit Peer(std::string answer)
      : server(testing::test_certificates(), [answer](const ReceivedRequest&) { return Reply{200, answer}; }),
        portal(testing::portal_at(server.base_url())) {}
  HttpsServer server;
  PortalState portal;
  // Looks at the first recorded request, so it belongs after the call under test: at(0) throws
  // when nothing has arrived.
  Json sent() const { return *read_json(server.requests().at(0).body); }
};

Json login_request() { return {{"email", "  Owner@Plumbing.LK "}, {"password", " secret pass "}}; }

TEST(PortalAccountAuth, SendsTheNormalEmailThePasswordAsTypedAndTheDevice) {
  Peer peer(R"({"success":true,"user":{"id":7,"email":"owner@plumbing.lk","name":"Ruwan"},"profileToken":"pt-1"})");
  Result<Json> account = portal_account_auth(peer.portal, "login", login_request(), testing::test_trust());
  ASSERT_TRUE(account.ok()) << account.error();
  // The account is the answer's user object with the top-level profileToken moved into it; success
  // does not come along.
  EXPECT_EQ(*account, Json::parse(R"({"id":7,"email":"owner@plumbing.lk","name":"Ruwan","profileToken":"pt-1"})"));
  EXPECT_EQ(peer.server.requests().at(0).path, "/api/kvt/auth/login");
  EXPECT_EQ(peer.sent(), Json::parse(R"({"email":"owner@plumbing.lk","password":" secret pass ",
                                         "device":{"installationId":"install-7f3a","appVersion":"1.0.0"}})"));
}

TEST(PortalAccountAuth, SignUpAddsTheCompanyKeysAndTheCountryOnly) {
  Peer peer(R"({"success":true,"user":{"id":"u-1","email":"owner@plumbing.lk"}})");
  // Each odd member tests one rule of the body: businessName 42 goes out as a number, the absent
  // phone goes out as null, and confirm and businessType are not sent. The country is not in the
  // request at all, yet "LK" is expected.
  Json request = {{"email", "owner@plumbing.lk"}, {"password", "p4ssword!"}, {"confirm", "p4ssword!"},
                  {"name", "Ruwan"},             {"businessName", 42},       {"businessType", "Plumbing"}};
  Result<Json> account = portal_account_auth(peer.portal, "signup", request, testing::test_trust());
  ASSERT_TRUE(account.ok()) << account.error();
  // Without a token in the answer the member is left out of the account altogether, not set to
  // null.
  EXPECT_FALSE(account->contains("profileToken"));
  EXPECT_EQ(peer.server.requests().at(0).path, "/api/kvt/auth/signup");
  EXPECT_EQ(peer.sent(), Json::parse(R"({"email":"owner@plumbing.lk","password":"p4ssword!","name":"Ruwan",
      "businessName":42,"phone":null,"country":"LK",
      "device":{"installationId":"install-7f3a","appVersion":"1.0.0"}})"));
}

TEST(PortalAccountAuth, AcceptsOnlyASuccessfulAnswerForTheAccountSent) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {R"({"success":true,"user":{"id":0,"email":"OWNER@plumbing.lk"}})", true},
      {R"({"success":true,"user":{"id":false,"email":"owner@plumbing.lk"},"profileToken":null})", true},
      {R"({"success":true,"user":{"id":1,"email":"other@plumbing.lk"}})", false},
      {R"({"success":true,"user":{"id":null,"email":"owner@plumbing.lk"}})", false},
      {R"({"success":true,"user":{"email":"owner@plumbing.lk"}})", false},
      {R"({"success":true,"user":{"id":1,"email":7}})", false},
      {R"({"success":true})", false},
      {R"({"success":true,"user":[1]})", false},
      {R"({"success":"true","user":{"id":1,"email":"owner@plumbing.lk"}})", false},
      {R"({"user":{"id":1,"email":"owner@plumbing.lk"}})", false},
  };
  for (const auto& [answer, accepted] : cases) {
    Peer peer(answer);
    Result<Json> account = portal_account_auth(peer.portal, "login", login_request(), testing::test_trust());
    EXPECT_EQ(account.ok(), accepted) << answer;
    // The message is read just for a case that was refused as expected; an answer wrongly accepted
    // has already failed above and has no error to compare.
    if (!accepted && !account.ok()) {
      EXPECT_EQ(account.error(), "Portal returned an invalid account") << answer;
    }
  }
}

TEST(ExchangeGoogleAccount, SendsTheCodeVerifierAndDeviceAndChecksTheProduct) {
  // The product sits beside user at the top level and is checked there, while picture belongs to
  // user and is carried into the account.
  Peer peer(R"({"success":true,"product":"ordovane","user":{"id":3,"email":"a@b.lk","picture":"p"},"profileToken":"t"})");
  Result<Json> account = exchange_google_account(peer.portal, "4/code", "verifier", "http://127.0.0.1:5/api/google/callback",
                                                 kClientId, testing::test_trust());
  ASSERT_TRUE(account.ok()) << account.error();
  EXPECT_EQ((*account)["profileToken"], "t");
  EXPECT_EQ((*account)["picture"], "p");
  EXPECT_EQ(peer.server.requests().at(0).path, "/api/kvt/auth/google/exchange");
  EXPECT_EQ(peer.sent(), Json::parse(R"({"code":"4/code","codeVerifier":"verifier",
      "redirectUri":"http://127.0.0.1:5/api/google/callback","clientId":"123-abc.apps.googleusercontent.com",
      "device":{"installationId":"install-7f3a","appVersion":"1.0.0","platform":"windows","mode":"desktop"}})"));

  // Each answer breaks one rule: another product, no product, an email without "@", an email
  // inside an array, a null id, and no success member. The caller sent no email to compare with
  // here, so the address is judged by its form alone.
  const std::vector<std::string> refused = {
      R"({"success":true,"product":"other","user":{"id":3,"email":"a@b.lk"}})",
      R"({"success":true,"user":{"id":3,"email":"a@b.lk"}})",
      R"({"success":true,"product":"ordovane","user":{"id":3,"email":"ab.lk"}})",
      R"({"success":true,"product":"ordovane","user":{"id":3,"email":["a@b.lk"]}})",
      R"({"success":true,"product":"ordovane","user":{"id":null,"email":"a@b.lk"}})",
      R"({"product":"ordovane","user":{"id":3,"email":"a@b.lk"}})",
  };
  // A Peer has one fixed answer for its whole life, so each case needs a server of its own.
  for (const std::string& answer : refused) {
    Peer refusing(answer);
    Result<Json> outcome = exchange_google_account(refusing.portal, "c", "v", "r", kClientId, testing::test_trust());
    ASSERT_FALSE(outcome.ok()) << answer;
    EXPECT_EQ(outcome.error(), "Portal returned an invalid Google account") << answer;
  }
}

TEST(SyncCompanyProfile, PostsTheProfileWithTheInstallationUnderTheToken) {
  Peer peer(R"({"success":true})");
  // The caller's own installationId is there to be overruled; the empty logo is there to show that
  // empty texts are still sent.
  Json profile = {{"name", "Cool Air"}, {"address", "Galle Rd"}, {"phone", "+94771234567"}, {"logo", ""},
                  {"installationId", "spoofed"}};
  Status synced = sync_company_profile(peer.portal, "pt-9", profile, testing::test_trust());
  ASSERT_TRUE(synced.ok()) << synced.error();
  const ReceivedRequest request = peer.server.requests().at(0);
  EXPECT_EQ(request.path, "/api/kvt/profile");
  EXPECT_EQ(request.headers.at("authorization"), "Bearer pt-9");
  // Turns the input into the expected body: the portal state's id replaces "spoofed", and the
  // other members must arrive unchanged.
  profile["installationId"] = "install-7f3a";
  EXPECT_EQ(peer.sent(), profile);
}

TEST(PortalAccountCalls, PassOnThePortalsMessagesAndNameTheirOwn) {
  struct Case {
    const char* call;
    Reply reply;
    const char* message;
  };
  // An explicit success of false gives the general "Portal request failed", whichever call was
  // made. A success that is missing or is not a boolean gets past that point and is refused by the
  // call itself, which is why {"ok":true} ends in "Company profile was not accepted." The last row
  // has the server hang up instead of answering.
  const std::vector<Case> cases = {
      {"login", {401, R"({"success":false,"error":"Invalid email or password."})"}, "Invalid email or password."},
      {"login", {200, R"({"success":false})"}, "Portal request failed"},
      {"login", {200, R"({"success":true})"}, "Portal returned an invalid account"},
      {"signup", {409, R"({"status":"exists"})"}, "exists"},
      {"signup", {503, "busy", "text/plain"}, "The Quorin portal is unavailable (HTTP 503)."},
      {"google", {200, "{nope"}, "The portal returned an unreadable response (HTTP 200)."},
      {"google", {200, R"({"success":true,"product":"x"})"}, "Portal returned an invalid Google account"},
      {"google", {400, ""}, "Portal request failed (400)"},
      {"profile", {401, R"({"success":false,"error":"Token expired"})"}, "Token expired"},
      {"profile", {200, R"({"success":false})"}, "Portal request failed"},
      {"profile", {200, R"({"ok":true})"}, "Company profile was not accepted."},
      {"profile", {200, R"({"success":"yes"})"}, "Company profile was not accepted."},
      {"profile", {200, "", "", {}, true}, "Unable to reach the Quorin portal. Check your connection and try again."},
  };
  for (const Case& c : cases) {
    // Capturing c by reference works because the server is destroyed at the end of the iteration,
    // before the loop moves to the next case.
    HttpsServer server(testing::test_certificates(), [&](const ReceivedRequest&) { return c.reply; });
    PortalState portal = testing::portal_at(server.base_url());
    std::string call = c.call;
    std::string message;
    // Each row is a failure, so error() is taken without asking ok() first. A call name other than
    // login, signup or google falls through to the profile sync.
    if (call == "login" || call == "signup") {
      message = portal_account_auth(portal, call, login_request(), testing::test_trust()).error();
    } else if (call == "google") {
      message = exchange_google_account(portal, "c", "v", "r", kClientId, testing::test_trust()).error();
    } else {
      message = sync_company_profile(portal, "t", Json::object(), testing::test_trust()).error();
    }
    EXPECT_EQ(message, c.message) << c.call << " " << c.reply.body;
  }
  // Both addresses are refused for what they are, so no server is running and the trust argument
  // can be left out.
  PortalState unconfigured = testing::portal_at("");
  EXPECT_EQ(portal_account_auth(unconfigured, "login", login_request()).error(), "Portal URL is not configured");
  EXPECT_EQ(sync_company_profile(testing::portal_at("http://x.lk"), "t", Json::object()).error(),
            "Portal requires HTTPS");
}

TEST(PortalAccountCalls, SignUpThenSignInAgainstTheFakePortal) {
  testing::FakePortal fake(testing::test_certificates());
  PortalState portal = testing::portal_at(fake.base_url());
  // The same request object serves the whole test; just its password changes between calls.
  Json request = {{"email", "owner@plumbing.lk"}, {"password", "p4ssword!"}, {"name", "Ruwan"}};
  Result<Json> signed_up = portal_account_auth(portal, "signup", request, testing::test_trust());
  ASSERT_TRUE(signed_up.ok()) << signed_up.error();
  EXPECT_EQ((*signed_up)["name"], "Ruwan");
  // Repeating the identical sign-up fails because the first one left the account in the fake
  // portal.
  EXPECT_EQ(portal_account_auth(portal, "signup", request, testing::test_trust()).error(),
            "An account with this email already exists.");
  request["password"] = "wrong";
  EXPECT_EQ(portal_account_auth(portal, "login", request, testing::test_trust()).error(), "Invalid email or password.");
  request["password"] = "p4ssword!";
  Result<Json> signed_in = portal_account_auth(portal, "login", request, testing::test_trust());
  ASSERT_TRUE(signed_in.ok()) << signed_in.error();
  // The sync has to carry the token issued by this sign-in; the made-up "stolen" below gets the
  // portal's refusal.
  std::string token = (*signed_in)["profileToken"];
  EXPECT_TRUE(sync_company_profile(portal, token, {{"name", "Cool Air"}}, testing::test_trust()).ok());
  EXPECT_EQ(sync_company_profile(portal, "stolen", {{"name", "x"}}, testing::test_trust()).error(),
            "Sign in again to sync your company.");
  // Two syncs were sent, but the one with the unknown token must leave nothing behind, so one
  // profile is stored.
  ASSERT_EQ(fake.synced_profiles().size(), 1u);
  EXPECT_EQ(fake.synced_profiles()[0]["name"], "Cool Air");
}

}  // namespace
}  // namespace quorin
