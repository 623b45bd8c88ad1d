/*
 * Checks sign-in sessions against a clock the tests move by hand through now_: insert creates a
 * session for business b and returns its token, and lookup turns the answer of current_session
 * into a short text to compare. The shell reads or damages the rows directly, to show what is
 * really stored and that an unusable row counts as no session instead of an error.
 */
#include <gtest/gtest.h>

#include "db/accounts.h"
#include "db/sessions.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

class SessionsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = open();
    ASSERT_TRUE(db_);
    ASSERT_TRUE(create_business(*db_, "b", "owner@shop.lk", "Owner", "aa", "", "{}", 0, 0));
  }
  std::string insert() {
    Result<std::string> token = insert_session(*db_, "b");
    EXPECT_TRUE(token);
    return token ? *token : "";
  }
  // "found", "none" or the failure text.
  std::string lookup(const std::string& token) {
    Result<std::optional<SignedInSession>> session = current_session(*db_, token);
    if (!session) return session.error();
    if (!*session) return "none";
    // The session must carry the token that was passed in, not the digest its row holds.
    EXPECT_EQ((*session)->token, token);
    return "found " + (*session)->business.id;
  }
  std::shared_ptr<Database> db_;
};

TEST_F(SessionsTest, StoresOnlyTheTokensDigestWithTwelveHoursToRun) {
  const std::string token = insert();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Python computes the SHA-256 apart from the store's own code. Its output ends in a line break,
  // so only the first 64 characters are used.
  const std::string digest = testing::run_command(
      "/usr/bin/python3 -c 'import hashlib,sys; print(hashlib.sha256(sys.argv[1].encode()).hexdigest())' " + token);
  EXPECT_EQ(shell("SELECT token, business, expires FROM sessions"),
            digest.substr(0, 64) + "|b|" + std::to_string(now_ + 43'200'000) + "\n");
  EXPECT_EQ(lookup(token), "found b");
  // A digest read from the table does not work as a token, because only the original token leads
  // to its row.
  EXPECT_EQ(lookup(digest.substr(0, 64)), "none");
}

TEST_F(SessionsTest, ValidStrictlyBeforeItsEndAndKeptAfterwards) {
  const std::string token = insert();
  // The end is 43,200,000 ms after the start, 12 hours. One millisecond before it the session is
  // found; at the end itself it is not, and the lookup leaves the row in place.
  now_ += 43'200'000 - 1;
  EXPECT_EQ(lookup(token), "found b");
  now_ += 1;
  EXPECT_EQ(lookup(token), "none");
  EXPECT_EQ(shell("SELECT count(*) FROM sessions"), "1\n");
}

TEST_F(SessionsTest, UnknownTokenOrVanishedBusinessGivesNone) {
  EXPECT_EQ(lookup("never stored"), "none");
  const std::string token = insert();
  shell("DELETE FROM businesses");
  EXPECT_EQ(lookup(token), "none");
}

TEST_F(SessionsTest, SessionsOfOneBusinessLiveSideBySideUntilDeleted) {
  const std::string first = insert();
  const std::string second = insert();
  EXPECT_NE(first, second);
  EXPECT_EQ(lookup(first), "found b");
  EXPECT_EQ(lookup(second), "found b");

  ASSERT_TRUE(delete_session(*db_, first));
  EXPECT_EQ(lookup(first), "none");
  EXPECT_EQ(lookup(second), "found b");
  // Deleting a token that has no row succeeds and leaves the other sessions alone.
  EXPECT_TRUE(delete_session(*db_, "never stored"));
  EXPECT_EQ(shell("SELECT count(*) FROM sessions"), "1\n");

  // No such business is stored, yet the insert succeeds; the row shows that delete_all_sessions is
  // not limited to one business.
  ASSERT_TRUE(insert_session(*db_, "another business"));
  ASSERT_TRUE(delete_all_sessions(*db_));
  EXPECT_EQ(lookup(second), "none");
  EXPECT_EQ(shell("SELECT count(*) FROM sessions"), "0\n");
}

// Another tool may write anything there: the owner is asked to sign in
// again rather than refused every action.
TEST_F(SessionsTest, ARowWhoseBusinessCannotBeReadIsNoSession) {
  for (const char* business : {"NULL", "x'ff00'", "42"}) {
    // The update has no WHERE, so it also rewrites rows from earlier passes; the fresh token makes
    // each pass look up a row of its own.
    const std::string token = insert();
    shell(std::string("UPDATE sessions SET business=") + business);
    EXPECT_EQ(lookup(token), "none") << business;
  }
}

}  // namespace
}  // namespace quorin
