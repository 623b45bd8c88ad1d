/*
 * Checks three small records kept for a business beside its workspace: whether the guide was seen,
 * the owner's picture and the state of the Google company setup. The tests call the store
 * functions through one open database, then read the tables through the sqlite3 shell, so they
 * check what was stored as well as what was answered.
 */
#include <gtest/gtest.h>

#include "db/store.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

class FlagsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = open();
    // A fatal failure here makes gtest skip the test body, which dereferences db_ without checking
    // it.
    ASSERT_TRUE(db_);
    shell("INSERT INTO businesses(id, email, guide_seen) VALUES('b', 'b@shop.lk', 0)");
  }
  // "pending", "not pending" or the failure text.
  std::string setup_of(const std::string& id) {
    Result<bool> pending = get_google_setup_pending(*db_, id);
    if (!pending) return pending.error();
    return *pending ? "pending" : "not pending";
  }
  std::shared_ptr<Database> db_;
};

TEST_F(FlagsTest, GuideIsMarkedSeenOnce) {
  EXPECT_TRUE(*mark_guide_seen(*db_, "b"));
  // The answer tells whether this call changed the flag, so a repeat and an unknown id both give
  // false, and neither is an error.
  EXPECT_FALSE(*mark_guide_seen(*db_, "b"));
  EXPECT_FALSE(*mark_guide_seen(*db_, "nobody"));
  EXPECT_EQ(shell("SELECT guide_seen FROM businesses"), "1\n");
}

TEST_F(FlagsTest, OwnerAvatarIsReplacedAndMissingMeansNone) {
  Result<std::optional<std::string>> none = get_owner_avatar(*db_, "b");
  ASSERT_TRUE(none);
  // Having no picture is a successful Result around an empty optional, not a failure.
  EXPECT_FALSE(*none);
  ASSERT_TRUE(set_owner_avatar(*db_, "b", "data:image/png;base64,AA=="));
  ASSERT_TRUE(set_owner_avatar(*db_, "b", "data:image/webp;base64,BB=="));
  EXPECT_EQ(**get_owner_avatar(*db_, "b"), "data:image/webp;base64,BB==");
  EXPECT_EQ(shell("SELECT count(*) FROM owner_avatars"), "1\n");
}

TEST_F(FlagsTest, GoogleCompanySetupRow) {
  EXPECT_EQ(setup_of("b"), "not pending");
  // With a value, a missing row is never created.
  ASSERT_TRUE(set_google_setup_completed(*db_, "b", 1));
  EXPECT_EQ(setup_of("b"), "not pending");
  EXPECT_EQ(shell("SELECT count(*) FROM google_company_setup"), "0\n");

  // Without a value the call creates the row as pending, so the next call with 1 finds a row to
  // complete.
  ASSERT_TRUE(set_google_setup_completed(*db_, "b"));
  EXPECT_EQ(setup_of("b"), "pending");
  ASSERT_TRUE(set_google_setup_completed(*db_, "b", 1));
  EXPECT_EQ(setup_of("b"), "not pending");
  // Opening it again leaves a completed setup completed.
  ASSERT_TRUE(set_google_setup_completed(*db_, "b"));
  EXPECT_EQ(shell("SELECT business, completed FROM google_company_setup"), "b|1\n");

  // Text in the completed column must read as "not pending"; a failed read would show its error
  // text here instead.
  shell("UPDATE google_company_setup SET completed='done'");
  EXPECT_EQ(setup_of("b"), "not pending");
}

}  // namespace
}  // namespace quorin
