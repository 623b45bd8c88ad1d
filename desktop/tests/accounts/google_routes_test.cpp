/*
 * Drives the Google sign-in, poll, cancel and company setup routes against a fake portal and a
 * scripted browser. A sign-in starts with google_start, which has the browser open a consent
 * address; the scripted user's visit then calls the loopback callback, and the result is collected
 * by polling "google/poll" with the id from the start. Company setup comes after that, because it
 * needs the profile token such a sign-in leaves in the session. Several tests compare the stored
 * workspace state and the portal's request log, so a refused setup is shown to leave both as they
 * were.
 */
#include <gtest/gtest.h>

#include "accounts/account_fixture.h"
#include "accounts/portal_fixture.h"
#include "db/store.h"
#include "db/workspace_state.h"
#include "google_login/sign_in_page.h"
#include "main/route_google.h"

namespace quorin {
namespace {

using testing::FakeBrowser;
using Parameters = std::map<std::string, std::string>;

// The capitals in the email and the plain http picture are deliberate inputs: the first test
// expects the address in lower case and no avatar.
const Json kNimal = {{"id", "g-1"}, {"email", "Nimal@CoolAir.lk"}, {"name", "Nimal Silva"},
                     {"picture", "http://lh3.googleusercontent.com/a/nimal.jpg"}};
// Serves both as the request body of "company/setup" and as the expected settings, so its member
// names must match those in the stored state.
const Json kCompany = {{"name", "Cool Air (Pvt) Ltd"},
                       {"address", "12 Galle Road, Colombo 03"},
                       {"phone", "+94112345678"},
                       {"logo", "data:image/png;base64,iVBORw0KGgo="}};

// Adds to the account fixture a browser that answers the consent page and a poll loop that waits
// for the outcome. The tests keep the FakeBrowser in a local variable, since start() passes it on
// by reference.
class GoogleRoutes : public testing::AccountRoutes {
 protected:
  // A browser where the user picks `user` on Google's consent page.
  FakeBrowser::Visit choosing(Json user) {
    // The visit takes challenge, redirect address and state from the consent address itself, so
    // the callback carries the values this very attempt produced. `user` is captured by value
    // because the visit runs after choosing() has returned.
    return [this, user](const Parameters& consent, int port, FakeBrowser& browser) {
      std::string code = portal_.issue_google_code(user, consent.at("code_challenge"), consent.at("redirect_uri"));
      browser.record(testing::loopback_get(
          port, "/api/google/callback?state=" + consent.at("state") + "&code=" + code));
    };
  }

  ApiResult start(FakeBrowser& browser) {
    return google_start(*backend_, GoogleSignInPeers{[&](const std::string& url) { return browser.open(url); },
                                                     testing::test_trust()});
  }

  // Polls "google/poll" as the sign-in screen does until it stops pending.
  ApiResult finish(const Json& started) {
    // 400 rounds of 25 ms give an attempt about 10 seconds. An error ends the loop at once, as
    // does an answer without "pending".
    for (int round = 0; round < 400; ++round) {
      ApiResult polled = call("google/poll", Json{{"id", started["id"]}});
      if (!polled || !polled->contains("pending")) return polled;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return fail("still pending");
  }

  // Signs in as kNimal and returns the workspace of the poll answer. It throws on failure because
  // the ASSERT macros need a function that returns void.
  Json google_owner() {
    FakeBrowser browser(choosing(kNimal));
    ApiResult started = start(browser);
    if (!started) throw std::runtime_error(started.error());
    ApiResult polled = finish(*started);
    if (!polled) throw std::runtime_error(polled.error());
    return (*polled)["workspace"];
  }
};

TEST_F(GoogleRoutes, ANewGoogleOwnerSignsInThenCompletesTheCompanySetup) {
  FakeBrowser browser(choosing(kNimal));
  ApiResult started = start(browser);
  ASSERT_TRUE(started.ok()) << started.error();
  EXPECT_EQ(testing::query_parameters(browser.opened().at(0)).count("login_hint"), 0u) << "no owner yet";
  ApiResult polled = finish(*started);
  ASSERT_TRUE(polled.ok()) << polled.error();
  const Json& workspace = (*polled)["workspace"];
  EXPECT_EQ(workspace["email"], "nimal@coolair.lk");
  EXPECT_EQ(workspace["owner"], "Nimal Silva");
  EXPECT_EQ(workspace["needsCompanySetup"], true);
  EXPECT_EQ(workspace["needsMasterPassword"], true);
  EXPECT_EQ(workspace["ownerAvatar"], nullptr) << "a picture off Google's https domain is not fetched";
  EXPECT_EQ(workspace["state"]["settings"]["name"], "My service business");
  // The poll that delivered the workspace also used up the attempt, so a second poll with the same
  // id finds nothing.
  EXPECT_EQ(call("google/poll", Json{{"id", (*started)["id"]}}).error(), "Google sign-in expired. Please try again.");

  ApiResult setup = call("company/setup", kCompany);
  ASSERT_TRUE(setup.ok()) << setup.error();
  EXPECT_EQ((*setup)["needsCompanySetup"], false);
  for (const auto& [member, value] : kCompany.items()) {
    EXPECT_EQ((*setup)["state"]["settings"][member], value) << member;
  }
  // Reads the state back from the store, so the setup is proved to be saved and not just echoed in
  // the answer.
  Json stored = *read_json(stored_state(workspace["id"]));
  EXPECT_EQ(stored["settings"]["phone"], "+94112345678");
  EXPECT_EQ(stored["settings"]["currency"], workspace["state"]["settings"]["currency"]) << "other settings stay";

  auto syncs = portal_.requests_to("/api/kvt/profile");
  ASSERT_EQ(syncs.size(), 1u);
  EXPECT_EQ(syncs[0].headers["authorization"], "Bearer " + portal_.profile_token_of("Nimal@CoolAir.lk").value());
  // The portal must get exactly the four company members plus the installation id; an extra or
  // missing member fails the comparison.
  Json synced = kCompany;
  synced["installationId"] = backend_->portal->installation_id;
  EXPECT_EQ(*read_json(syncs[0].body), synced);
}

TEST_F(GoogleRoutes, TheOwnersEmailIsTheHintAndAnyOtherGoogleAccountIsRefused) {
  ASSERT_TRUE(sign_up(sign_up_form()).ok());
  FakeBrowser browser(choosing(kNimal));
  ApiResult started = start(browser);
  ASSERT_TRUE(started.ok()) << started.error();
  // The start succeeds, since the account is not known until the user has chosen one. The refusal
  // therefore comes from the poll.
  EXPECT_EQ(finish(*started).error(), "This KVT installation is locked to ruwan@coolair.lk.");
  browser.finish();
  EXPECT_EQ(testing::query_parameters(browser.opened().at(0))["login_hint"], "ruwan@coolair.lk");
  EXPECT_EQ(browser.answers().at(0).body, render_sign_in_page(true))
      << "the browser showed success: the page reflects the portal exchange only";
}

TEST_F(GoogleRoutes, PollAndCancelAnswerWhateverTheBodyHolds) {
  EXPECT_EQ(call("google/poll").error(), "Google sign-in attempt ID is missing.");
  // An id that is not text counts as missing, while an empty text is looked up like an unknown id
  // and reported as expired.
  EXPECT_EQ(call("google/poll", Json{{"id", 5}}).error(), "Google sign-in attempt ID is missing.");
  EXPECT_EQ(call("google/poll", Json{{"id", ""}}).error(), "Google sign-in expired. Please try again.");
  EXPECT_EQ(*call("google/cancel"), Json({{"ok", true}}));
  EXPECT_EQ(*call("google/cancel", Json{{"id", "unknown"}}), Json({{"ok", true}}));

  // This visit does nothing, so no callback arrives and the attempt stays pending until it is
  // cancelled.
  FakeBrowser idle([](const Parameters&, int, FakeBrowser&) {});
  ApiResult started = start(idle);
  ASSERT_TRUE(started.ok());
  EXPECT_EQ(*call("google/poll", Json{{"id", (*started)["id"]}}), Json({{"pending", true}}));
  EXPECT_EQ(*call("google/cancel", Json{{"id", (*started)["id"]}}), Json({{"ok", true}}));
  EXPECT_EQ(call("google/poll", Json{{"id", (*started)["id"]}}).error(), "Google sign-in expired. Please try again.");
}

TEST_F(GoogleRoutes, CompanySetupNeedsTheProfileTokenOfAPortalOrGoogleSignIn) {
  owner_with_master_password("owner-master");
  ASSERT_TRUE(call("logout").ok());
  // Signing in again with the master password opens a session without a profile token, so setup is
  // refused before the portal is asked.
  ASSERT_TRUE(login({{"email", testing::kOwner}, {"password", "owner-master"}}).ok());
  EXPECT_EQ(call("company/setup", kCompany).error(),
            "Sign out and sign in with the device owner's Google account to sync your company.");
  EXPECT_TRUE(portal_.requests_to("/api/kvt/profile").empty());
}

TEST_F(GoogleRoutes, CompanySetupStoresNothingThePortalRefused) {
  Json workspace = google_owner();
  std::string before = stored_state(workspace["id"]);
  // Both scripted replies have status 200, so the refusal must be read from the body. The first
  // passes on the portal's own error text; the second lacks "success" and gets the general
  // message.
  portal_.script("/api/kvt/profile", testing::Reply{200, R"({"success":false,"error":"Company name is taken."})"});
  EXPECT_EQ(call("company/setup", kCompany).error(), "Company name is taken.");
  portal_.script("/api/kvt/profile", testing::Reply{200, R"({"accepted":true})"});
  EXPECT_EQ(call("company/setup", kCompany).error(), "Company profile was not accepted.");
  EXPECT_EQ(stored_state(workspace["id"]), before);
  EXPECT_EQ((*call("workspace"))["needsCompanySetup"], true);
}

TEST_F(GoogleRoutes, CompanySetupRefusesAStateWhoseSettingsCannotTakeTheProfile) {
  Json workspace = google_owner();
  const std::string unreadable = unreadable_state_message("it holds a list, not an object");
  const std::string settings_unreadable = unreadable_state_message("its \"settings\" holds a list, not an object");
  // Three shapes are refused, each with its own message: settings that are a list, settings that
  // are absent, and a state that is itself a list. The messages go in as c_str() so that the pairs
  // share one type, which the braced list needs; the strings above keep them alive.
  for (auto [state, refusal] : {std::pair{R"({"settings":["x"],"clients":[]})", settings_unreadable.c_str()},
                                std::pair{R"({"clients":[]})", kInvalidWorkspaceStateMessage},
                                std::pair{"[1]", unreadable.c_str()}}) {
    ASSERT_TRUE(save_workspace_state(*backend_->database, workspace["id"], state).ok());
    EXPECT_EQ(call("company/setup", kCompany).error(), refusal) << state;
    // The comparison is on the exact text, so even rewriting the same state in another layout
    // would fail.
    EXPECT_EQ(stored_state(workspace["id"]), state);
  }
  EXPECT_TRUE(portal_.requests_to("/api/kvt/profile").empty()) << "the portal never heard of a profile not stored";
}

TEST_F(GoogleRoutes, CompanySetupWithAnEmptyBodyStoresFourEmptyTexts) {
  Json workspace = google_owner();
  // The old name shows that an absent member overwrites with an empty text, and the currency shows
  // that settings outside the profile survive.
  ASSERT_TRUE(save_workspace_state(*backend_->database, workspace["id"], R"({"settings":{"name":"Old","currency":"LKR"}})").ok());
  ApiResult setup = call("company/setup");
  ASSERT_TRUE(setup.ok()) << setup.error();
  EXPECT_EQ((*setup)["state"]["settings"],
            Json::parse(R"({"name":"","address":"","phone":"","logo":"","currency":"LKR"})"));
}

}  // namespace
}  // namespace quorin
