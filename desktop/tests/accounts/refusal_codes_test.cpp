// The account routes' refusals of what was typed name the member of the
// request they speak of, coded as a check; every other failure is only shown.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "accounts/account_fixture.h"
#include "base/refusal_answer.h"

namespace quorin {
namespace {

using testing::kOwner;
using testing::kPortalPassword;

class AccountRefusalCodes : public testing::AccountRoutes {
 protected:
  // Builds the expected coded answer; check("password", "m") gives
  // {"code":"check","fields":["password"],"message":"m"}, with fields as a list even for one name.
  static Json check(const char* member, const char* message) {
    return {{"code", "check"}, {"fields", {member}}, {"message", message}};
  }
};

TEST_F(AccountRefusalCodes, APortalRefusalOfWhatWasTypedNamesItsMember) {
  // Needed by the first two cases: a wrong password needs an account to be wrong about, and the
  // sign-up must meet an address already held.
  portal_.add_account(kOwner, kPortalPassword, "Ruwan Perera");
  struct Case {
    const char* label;
    std::function<ApiResult()> run;
    std::optional<Json> refusal;
  };
  // Each case is a function, so a scripted portal reply is set just before its own login and not
  // while the table is being built.
  const Case cases[] = {
      {"a wrong portal password",
       [&] {
         return login({{"email", kOwner}, {"password", "wrong-pass"}});
       },
       check("password", "Invalid email or password.")},
      {"an address the portal already holds", [&] { return sign_up(sign_up_form()); },
       check("email", "An account with this email already exists.")},
      {"a portal that is unavailable",
       [&] {
         portal_.script("/api/kvt/auth/login", testing::Reply{503, ""});
         return login({{"email", kOwner}, {"password", kPortalPassword}});
       },
       std::nullopt},
      {"a portal's own words under another status",
       [&] {
         portal_.script("/api/kvt/auth/login", testing::Reply{400, R"({"success":false,"error":"Bad request"})"});
         return login({{"email", kOwner}, {"password", kPortalPassword}});
       },
       std::nullopt},
      {"no password at all",
       [&] {
         return login({{"email", kOwner}});
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    ApiResult answer = c.run();
    ASSERT_FALSE(answer.ok()) << c.label;
    EXPECT_EQ(refusal_answer(answer.failure()), c.refusal) << c.label;
  }
}

TEST_F(AccountRefusalCodes, AWrongMasterPasswordNamesTheBoxItWasTypedIn) {
  owner_with_master_password("first-master");
  // The new password is long enough and confirmed, so the current one is all that can be refused.
  const auto change = [&](const char* current) {
    return call("password", Json{{"current", current}, {"password", "new-master-1"}, {"confirm", "new-master-1"}});
  };
  ApiResult wrong_current = change("guess");
  ASSERT_FALSE(wrong_current.ok());
  EXPECT_EQ(refusal_answer(wrong_current.failure()), check("current", "Current master password is incorrect."));

  // Signs out first, so that the next guess goes through the login route, where the box is called
  // password and not current.
  ASSERT_TRUE(call("logout").ok());
  ApiResult wrong_master = login({{"email", kOwner}, {"password", "guess"}});
  ASSERT_FALSE(wrong_master.ok());
  EXPECT_EQ(refusal_answer(wrong_master.failure()), check("password", "Master password is incorrect."));

  // Two wrong guesses came before, one at the change and one at the login, so these three bring
  // the total to five.
  for (int attempt = 3; attempt <= 5; ++attempt) ASSERT_FALSE(login({{"email", kOwner}, {"password", "guess"}}).ok());
  // The password is the right one, so this refusal can come from the lock alone.
  ApiResult locked = login({{"email", kOwner}, {"password", "first-master"}});
  ASSERT_EQ(locked.error(), "Too many attempts. Wait 30 seconds and try again.");
  EXPECT_EQ(refusal_answer(locked.failure()), std::nullopt) << "a lock is no fault of what was typed";
}

}  // namespace
}  // namespace quorin
