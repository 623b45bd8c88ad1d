/*
 * Runs the account routes against a backend with its database and owner record on disk and a fake
 * portal at the other end. The first accepted portal answer binds the device to that owner, and
 * later sign-ins and sign-ups are held against that record. Until a master password is set the
 * portal decides a sign-in; afterwards the device decides alone. The portal_ member records its
 * requests, which is how tests prove that it was or was not asked. Assigning start_backend() to
 * backend_ acts as a restart: the session is gone, while the files stay.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "accounts/account_fixture.h"
#include "db/database.h"
#include "db/store.h"
#include "main/device_owner.h"
#include "main/route_google.h"
#include "owner/device_owner_record.h"

namespace quorin {
namespace {

using testing::kOwner;
using testing::kPortalPassword;

class SignInRoutes : public testing::AccountRoutes {};

TEST_F(SignInRoutes, TheOwnerSignsUpSetsAMasterPasswordAndLaterSignsInWithItAlone) {
  EXPECT_EQ(*call("auth/device-status"),
            Json::parse(R"({"locked":false,"email":null,"name":null,"hasMasterPassword":false})"));

  ApiResult signed_up = sign_up(sign_up_form());
  ASSERT_TRUE(signed_up.ok()) << signed_up.error();
  EXPECT_EQ((*signed_up)["email"], kOwner);
  EXPECT_EQ((*signed_up)["owner"], "Ruwan Perera");
  EXPECT_EQ((*signed_up)["needsMasterPassword"], true);
  EXPECT_EQ((*signed_up)["needsCompanySetup"], false);
  EXPECT_EQ((*signed_up)["state"]["settings"]["name"], "Cool Air");
  EXPECT_TRUE(profile_token_of(*current_token()).has_value()) << "the portal's profile token is kept for the session";
  // Reads what the portal received, not what the form held: confirm is for the local check and
  // must not leave the device.
  Json sent = *read_json(portal_.requests_to("/api/kvt/auth/signup").at(0).body);
  EXPECT_EQ(sent["phone"], "+94771234567");
  EXPECT_FALSE(sent.contains("confirm"));

  EXPECT_EQ(*call("auth/device-status"),
            Json({{"locked", true}, {"email", kOwner}, {"name", "Ruwan Perera"}, {"hasMasterPassword", false}}));

  // Seven characters are refused and the eight of the next call are accepted, which pins the limit
  // from both sides.
  EXPECT_EQ(call("master-password", Json{{"password", "1234567"}, {"confirm", "1234567"}}).error(),
            "Master password must match and be at least 8 characters long.");
  ApiResult set = call("master-password", Json{{"password", "12345678"}, {"confirm", "12345678"}});
  ASSERT_TRUE(set.ok()) << set.error();
  EXPECT_EQ((*set)["needsMasterPassword"], false);
  // This route sets the first master password and nothing more; a valid new pair is refused once
  // one exists.
  EXPECT_EQ(call("master-password", Json{{"password", "abcdefgh"}, {"confirm", "abcdefgh"}}).error(),
            "A master password is already set. Use Account & Security to change it.");

  EXPECT_EQ(*call("logout"), Json({{"ok", true}}));
  // Signing out again without a session is no error and gives the same answer.
  EXPECT_EQ(*call("logout"), Json({{"ok", true}}));
  EXPECT_EQ(call("workspace").error(), "Please sign in");

  // Only the master password now: the portal is not asked, even when it cannot answer.
  portal_.script("/api/kvt/auth/login", testing::Reply{200, "", "", {}, true});
  // Taken before the two sign-ins below and compared after them, so neither the refused nor the
  // accepted one may add a request.
  size_t portal_calls = portal_.requests().size();
  // Once a master password exists, the portal password no longer opens the workspace, although it
  // is still the portal's own.
  EXPECT_EQ(login({{"email", kOwner}, {"password", kPortalPassword}}).error(), "Master password is incorrect.");
  // The typed address is trimmed and lower-cased before it is compared with the owner's.
  ApiResult again = login({{"email", "  RUWAN@CoolAir.lk "}, {"password", "12345678"}});
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ((*again)["id"], (*set)["id"]);
  EXPECT_EQ(portal_.requests().size(), portal_calls);
  // The profile token comes with a portal answer. This sign-in had none, so the session is valid
  // but holds no token.
  EXPECT_FALSE(profile_token_of(*current_token()).has_value());
  EXPECT_TRUE(call("workspace").ok());

  // After a restart nobody is signed in, and the record still names the owner.
  backend_ = start_backend();
  EXPECT_EQ(call("workspace").error(), "Please sign in");
  EXPECT_EQ((*call("auth/device-status"))["hasMasterPassword"], true);
}

TEST_F(SignInRoutes, ASecondAccountIsRefusedOnThisDevice) {
  ASSERT_TRUE(sign_up(sign_up_form()).ok());
  // The portal knows Kamal, so his sign-in would succeed there; the refusal below has to come from
  // the device.
  portal_.add_account("kamal@coolair.lk", kPortalPassword, "Kamal");
  EXPECT_EQ(sign_up(sign_up_form("kamal@coolair.lk")).error(),
            "An admin account (ruwan@coolair.lk) is already registered on this device. Only one admin account is "
            "allowed.");
  // Even the bound owner cannot sign up again and gets the same message as a stranger.
  EXPECT_EQ(sign_up(sign_up_form()).error(),
            "An admin account (ruwan@coolair.lk) is already registered on this device. Only one admin account is "
            "allowed.");
  EXPECT_EQ(login({{"email", "kamal@coolair.lk"}, {"password", kPortalPassword}}).error(),
            "This workspace is locked to ruwan@coolair.lk. Only the primary admin account can sign in.");
  // Shows that the owner is compared before the portal is asked, not after it has answered.
  EXPECT_EQ(portal_.requests_to("/api/kvt/auth/login").size(), 0u);

  // Without a master password yet, the owner's sign-in still goes to the portal.
  ApiResult owner = login({{"email", kOwner}, {"password", kPortalPassword}});
  ASSERT_TRUE(owner.ok()) << owner.error();
  EXPECT_EQ(portal_.requests_to("/api/kvt/auth/login").size(), 1u);
}

TEST_F(SignInRoutes, RefusesIncompleteFormsBeforeAskingThePortal) {
  // Both helpers change one member of a form that is otherwise valid, so each case is refused for
  // that member alone.
  auto without = [this](const char* member) {
    Json form = sign_up_form();
    form.erase(member);
    return form;
  };
  auto with = [this](const char* member, Json value) {
    Json form = sign_up_form();
    form[member] = std::move(value);
    return form;
  };
  const char* kRequired = "Email and password are required";
  const char* kDetails = "Complete your business details and matching passwords (at least eight characters)";
  // The email and password come first: missing, blank, not a text, or a body that is not an object
  // all give kRequired. The name, the business name, the confirmation and the length are covered
  // by kDetails.
  const std::vector<std::tuple<std::string, Json, const char*>> cases = {
      {"no e-mail", without("email"), kRequired},
      {"blank e-mail", with("email", "   "), kRequired},
      {"no password", without("password"), kRequired},
      {"password not a text", with("password", 12345678), kRequired},
      {"body not an object", Json::array({"ruwan@coolair.lk"}), kRequired},
      {"blank name", with("name", " \t"), kDetails},
      {"no business name", without("businessName"), kDetails},
      {"no confirmation", without("confirm"), kDetails},
      {"confirmation differs", with("confirm", "portal-pass-2"), kDetails},
      {"seven bytes", with("password", "1234567"), kDetails},
  };
  for (const auto& [name, body, message] : cases) {
    Json form = body;
    // The confirmation has to match here, or the form would be refused for the mismatch, which has
    // the same message, and the length would go untested.
    if (name == "seven bytes") form["confirm"] = "1234567";
    EXPECT_EQ(sign_up(form).error(), message) << name;
  }
  EXPECT_EQ(login(Json{{"email", kOwner}}).error(), kRequired);
  EXPECT_TRUE(portal_.requests().empty());

  Json eight_bytes_in_four_letters = sign_up_form();
  // Each pair of escapes is one letter of two bytes, so four letters make eight bytes and just
  // reach the minimum. The sign-up can succeed because the refused forms above bound no owner.
  eight_bytes_in_four_letters["password"] = eight_bytes_in_four_letters["confirm"] = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
  EXPECT_TRUE(sign_up(eight_bytes_in_four_letters).ok()) << "lengths count bytes of UTF-8";
}

TEST_F(SignInRoutes, APortalFailureBindsNobodyAndIsShownAsItCame) {
  // The unreadable body, the account of someone else, the 502 and the answer delayed by 6500 ms
  // fail for different reasons, yet all must leave the device unbound.
  const std::vector<std::pair<testing::Reply, std::string>> cases = {
      {{401, R"({"success":false,"error":"Invalid email or password."})"}, "Invalid email or password."},
      {{200, "{\"success\":"}, "The portal returned an unreadable response (HTTP 200)."},
      {{200, R"({"success":true,"user":{"id":1,"email":"someone@else.lk"}})"}, "Portal returned an invalid account"},
      {{502, ""}, "The Quorin portal is unavailable (HTTP 502)."},
      {{200, R"({"success":true})", "application/json", std::chrono::milliseconds(6500)},
       "Unable to reach the Quorin portal. Check your connection and try again."},
  };
  for (const auto& [reply, message] : cases) {
    portal_.script("/api/kvt/auth/login", reply);
    EXPECT_EQ(login({{"email", kOwner}, {"password", kPortalPassword}}).error(), message);
    // Checked inside the loop, because a case that bound the owner would change what the following
    // ones test.
    EXPECT_EQ((*call("auth/device-status"))["locked"], false) << message;
  }
  // Swaps in a portal state with an empty address while the rest of the backend stays as it was.
  backend_->portal = std::make_shared<PortalState>(testing::portal_at(""));
  EXPECT_EQ(login({{"email", kOwner}, {"password", kPortalPassword}}).error(), "Portal URL is not configured");
}

TEST_F(SignInRoutes, TheFirstPortalSignInCreatesTheBusinessWithTheDefaults) {
  // The account exists at the portal and not on the device, so this login has to create the
  // business. The owner's name comes from the portal, while the business name falls back to the
  // default.
  portal_.add_account(kOwner, kPortalPassword, "Ruwan from the portal");
  ApiResult signed_in = login({{"email", kOwner}, {"password", kPortalPassword}});
  ASSERT_TRUE(signed_in.ok()) << signed_in.error();
  EXPECT_EQ((*signed_in)["owner"], "Ruwan from the portal");
  EXPECT_EQ((*signed_in)["state"]["settings"]["name"], "My service business");
  EXPECT_EQ((*signed_in)["needsMasterPassword"], true);
  EXPECT_EQ((*signed_in)["ownerAvatar"], nullptr);

  ASSERT_TRUE(call("logout").ok());
  // No master password was set, so this sign-in goes to the portal again; the equal id shows that
  // it did not create a second business.
  ApiResult second = login({{"email", kOwner}, {"password", kPortalPassword}});
  ASSERT_TRUE(second.ok());
  EXPECT_EQ((*second)["id"], (*signed_in)["id"]) << "the existing business is used unchanged";
}

TEST_F(SignInRoutes, SignOutForgetsTheSessionAndItsProfileToken) {
  ASSERT_TRUE(sign_up(sign_up_form()).ok());
  // Keep a copy of the session token: after sign-out current_token() is empty, and the profile
  // token has to be looked up under the old value to prove it was dropped.
  std::string token = *current_token();
  ASSERT_TRUE(profile_token_of(token).has_value());
  ASSERT_TRUE(call("logout").ok());
  EXPECT_FALSE(current_token().has_value());
  EXPECT_FALSE(profile_token_of(token).has_value());
  EXPECT_FALSE((**backend_->signed_in_business.lock()).has_value());
  EXPECT_EQ(call("company/setup", Json::object()).error(), "Please sign in");
}

TEST_F(SignInRoutes, AnotherProgramHoldingTheStoreIsNamedAndASignOutThatCannotWriteKeepsTheOwnerIn) {
  owner_with_master_password("12345678");
  const std::string token = *current_token();
  const std::string id = (*call("workspace"))["id"];
  const std::string state = stored_state(id);

  // Another program holds the file's write lock past the wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder_ / "data" / kDatabaseFileName).c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once instead of at the first write. Readers are not shut
  // out, which the workspace call further down depends on.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // With no busy timeout SQLite reports the lock at once, so the three calls do not each wait for
  // it.
  sqlite3_busy_timeout(backend_->database->connection, 0);
  // Three calls that need to write. The sign-in uses the right master password, so the held lock
  // is what stops it.
  const std::vector<std::pair<const char*, std::function<ApiResult()>>> held_off = {
      {"sign-out", [&] { return call("logout"); }},
      {"sign-in", [&] { return login({{"email", kOwner}, {"password", "12345678"}}); }},
      {"commit", [&] { return call("db/commit-state", Json{{"state", {{"settings", {{"name", "Other"}}}}}}); }},
  };
  for (const auto& [name, road] : held_off) {
    ApiResult answer = road();
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_EQ(answer.error(), "Another copy of QUORIN KVT or another program is using the data folder. Please try again.")
        << name;
    // A sign-out that cannot be stored must not end the session in memory either, and a failed
    // sign-in must not replace it.
    EXPECT_EQ(current_token(), token) << name << ": the owner is still signed in";
  }
  EXPECT_TRUE(call("workspace").ok()) << "reading goes on";
  // Releases the write lock; the sign-out further down needs it.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Puts the normal waiting time back on the connection that the backend goes on using.
  sqlite3_busy_timeout(backend_->database->connection, kBusyTimeoutMillis);

  // The held-off commit tried to rename the business to "Other"; equal state shows that no part of
  // it was written.
  EXPECT_EQ(stored_state(id), state);
  ASSERT_TRUE(call("logout").ok());
  EXPECT_FALSE(current_token().has_value());
  EXPECT_EQ(call("workspace").error(), "Please sign in");
}

TEST_F(SignInRoutes, EverySignInRoadFollowsTheOwnerRecord) {
  // Binds an owner without creating a business, so the status below has the cleaned-up email but a
  // null name.
  ASSERT_TRUE(bind_device_owner(device_owner_record_path(*backend_), backend_->portal->installation_id,
                                "  Gone@CoolAir.lk ")
                  .ok());
  EXPECT_EQ(*call("auth/device-status"),
            Json({{"locked", true}, {"email", "gone@coolair.lk"}, {"name", nullptr}, {"hasMasterPassword", false}}));

  std::filesystem::path record = device_owner_record_path(*backend_);
  // The sealed record is replaced by plain text to make it unreadable as a record.
  std::filesystem::remove(record);
  { std::ofstream(record) << "not sealed"; }
  // The stream above lives in its own braces, so it is closed and the text is on disk before the
  // new backend reads the record.
  backend_ = start_backend();
  const std::string damaged = "The saved device owner lacks this user account's protection.";
  EXPECT_EQ(call("auth/device-status").error(), damaged);
  EXPECT_EQ(login({{"email", kOwner}, {"password", kPortalPassword}}).error(), damaged);
  EXPECT_EQ(sign_up(sign_up_form()).error(), damaged);
  // A browser that does nothing when opened. Calling google_start directly lets the test hand in
  // this browser and the test trust.
  testing::FakeBrowser idle([](const std::map<std::string, std::string>&, int, testing::FakeBrowser&) {});
  EXPECT_EQ(google_start(*backend_, GoogleSignInPeers{[&](const std::string& url) { return idle.open(url); },
                                                      testing::test_trust()})
                .error(),
            damaged);
  // A damaged record stops each road before the portal is asked, instead of being treated as an
  // unbound device.
  EXPECT_TRUE(portal_.requests().empty());
}

}  // namespace
}  // namespace quorin
