/*
 * Tests changing the master password through the "password" route: which check comes first, how
 * wrong guesses lock the account and what happens to the session. A change replaces the session
 * token and carries the profile token over to the new one. The lock is shared with the sign-in, so
 * the tests move between change, logout and login and shift the fixture's clock to get past it.
 */
#include <gtest/gtest.h>

#include "accounts/account_fixture.h"
#include "db/store.h"

namespace quorin {
namespace {

using testing::kOwner;

class PasswordRoutes : public testing::AccountRoutes {
 protected:
  // Without `confirm` the new password is repeated, so a mismatch has to be asked for. A request
  // that lacks the member altogether is made with call() directly.
  ApiResult change(const std::string& current, const std::string& password, std::optional<std::string> confirm = {}) {
    return call("password", Json{{"current", current}, {"password", password}, {"confirm", confirm.value_or(password)}});
  }
};

TEST_F(PasswordRoutes, AChangeKeepsTheOwnerSignedInUnderANewTokenWithTheProfileToken) {
  owner_with_master_password("first-master");
  std::string old_token = *current_token();
  // Read before the change, because the old token no longer leads to it afterwards.
  std::optional<std::string> profile_token = profile_token_of(old_token);
  ASSERT_TRUE(profile_token.has_value());

  ASSERT_EQ(*change("first-master", "second-master"), Json({{"ok", true}}));
  std::string new_token = *current_token();
  EXPECT_NE(new_token, old_token);
  EXPECT_EQ(profile_token_of(new_token), profile_token);
  EXPECT_FALSE(profile_token_of(old_token).has_value());
  EXPECT_FALSE((*current_session(*backend_->database, old_token)).has_value());
  EXPECT_TRUE(call("workspace").ok()) << "the guard passes under the new token";

  ASSERT_TRUE(call("logout").ok());
  EXPECT_EQ(login({{"email", kOwner}, {"password", "first-master"}}).error(), "Master password is incorrect.");
  EXPECT_TRUE(login({{"email", kOwner}, {"password", "second-master"}}).ok());
}

TEST_F(PasswordRoutes, ChecksTheNewPasswordsBeforeTheCurrentOne) {
  owner_with_master_password("first-master");
  const char* kRule = "New master password must match and contain at least 8 characters.";
  // The current password is wrong here as well, so getting the rule's message proves the order of
  // the checks.
  EXPECT_EQ(change("wrong", "1234567").error(), kRule);
  EXPECT_EQ(change("first-master", "12345678", "12345679").error(), kRule);
  // A missing confirmation counts as a mismatch.
  EXPECT_EQ(call("password", Json{{"current", "first-master"}, {"password", "12345678"}}).error(), kRule);
  // With the new password in order, the same wrong current one is now reported.
  EXPECT_EQ(change("wrong", "12345678").error(), "Current master password is incorrect.");
  EXPECT_TRUE(change("first-master", "\xe0\xb6\x85\xe0\xb6\x86\xe0\xb6\x87").ok()) << "9 bytes in 3 letters pass";
}

TEST_F(PasswordRoutes, WrongCurrentPasswordsCountTowardTheSignInLock) {
  owner_with_master_password("first-master");
  // Five wrong guesses are still answered as wrong; the sixth request is refused although its
  // password is right.
  for (int attempt = 1; attempt <= 5; ++attempt) {
    EXPECT_EQ(change("guess-" + std::to_string(attempt), "new-master-1").error(),
              "Current master password is incorrect.")
        << attempt;
  }
  EXPECT_EQ(change("first-master", "new-master-1").error(), "Too many attempts. Wait 30 seconds and try again.");
  ASSERT_TRUE(call("logout").ok());
  EXPECT_EQ(login({{"email", kOwner}, {"password", "first-master"}}).error(),
            "Too many attempts. Wait 30 seconds and try again.")
      << "the same lock guards the sign-in";

  // The fixture's clock counts milliseconds, so this moves it exactly the 30 seconds named in the
  // message, and the lock is already over at that point.
  now_ += 30'000;
  ASSERT_TRUE(login({{"email", kOwner}, {"password", "first-master"}}).ok());
  EXPECT_TRUE(change("first-master", "new-master-1").ok());
}

TEST_F(PasswordRoutes, AnAccountWithoutAMasterPasswordTakesAnyCurrentOne) {
  ASSERT_TRUE(sign_up(sign_up_form()).ok());
  // Signing up set no master password, so there is nothing to compare the empty current one with.
  ASSERT_TRUE(change("", "brand-new-master").ok());
  Result<std::optional<Business>> business = find_business_by_email(*backend_->database, kOwner);
  EXPECT_EQ((*business)->master_password_set, 1);
  ASSERT_TRUE(call("logout").ok());
  EXPECT_TRUE(login({{"email", kOwner}, {"password", "brand-new-master"}}).ok());
}

TEST_F(PasswordRoutes, BothNeedTheOwnersSession) {
  // The new passwords satisfy the rule in both requests, so the missing session is what gets them
  // refused.
  EXPECT_EQ(call("master-password", Json{{"password", "12345678"}, {"confirm", "12345678"}}).error(),
            "Please sign in");
  EXPECT_EQ(change("a", "12345678").error(), "Please sign in");
}

}  // namespace
}  // namespace quorin
