/*
 * Checks how accounts are created, found and read back, and how emails are compared. Most tests
 * put rows in with raw SQL through shell, which goes around the normal form and the one-email rule
 * that create_business applies, and then call the account functions on them. Emails meet two
 * different treatments here: normalize_email handles Unicode, while the lookup by email relies on
 * the database's own simpler functions. Rows with odd column types come from a fixture that must
 * be built before the store is opened.
 */
#include <gtest/gtest.h>

#include <regex>

#include "db/accounts.h"
#include "db/store.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

class AccountsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = open();
    ASSERT_TRUE(db_);
  }
  // Only the id and email vary between tests; of the fixed values, the state is the one read back
  // later, in GetAndReload.
  Result<Business> create(const std::string& id, const std::string& email) {
    return create_business(*db_, id, email, "Owner", "salt", "", R"({"settings":{}})", 0, 0);
  }
  std::shared_ptr<Database> db_;
};

TEST_F(AccountsTest, CreateStoresTheEmailInNormalFormWithNoFailuresOrLock) {
  // The two leading spaces, the trailing tab and the capitals must all be gone from both the
  // returned business and the stored row.
  Result<Business> created = create_business(*db_, "id-1", "  Owner@CoolAir.LK\t", "Nimal", "aa", "", "{}", 0, 0);
  ASSERT_TRUE(created) << created.error();
  EXPECT_EQ(created->email, "owner@coolair.lk");
  EXPECT_EQ(created->name, "Nimal");
  EXPECT_EQ(created->guide_seen, 0);
  EXPECT_EQ(created->master_password_set, 0);
  EXPECT_EQ(shell("SELECT email, failed, locked FROM businesses"), "owner@coolair.lk|0|0\n");
}

TEST_F(AccountsTest, OneEmailPerInstallation) {
  // Inserted as raw text, so the spaces and capitals stay in the row; the refusal below quotes
  // them unchanged.
  shell("INSERT INTO businesses(id, email) VALUES('first', '  Owner@CoolAir.lk ')");
  Result<Business> other = create("second", "someone@else.lk");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), "This app is locked to   Owner@CoolAir.lk . Only one email may join on this device.");
  EXPECT_EQ(shell("SELECT count(*) FROM businesses"), "1\n");

  // The same address in another form passes the rule and is stored.
  Result<Business> same = create("second", "OWNER@coolair.LK");
  ASSERT_TRUE(same) << same.error();
  EXPECT_EQ(same->email, "owner@coolair.lk");
}

// Here the first row is already in normal form, so the second passes the one-email rule but
// becomes the very same text and meets the unique column.
TEST_F(AccountsTest, SameNormalEmailTwiceIsRefusedByTheDatabase) {
  ASSERT_TRUE(create("first", "owner@coolair.lk"));
  Result<Business> again = create("second", " Owner@CoolAir.lk");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "UNIQUE constraint failed: businesses.email");
}

TEST_F(AccountsTest, TestAccountsNeverLockTheInstallationNorCountAsPrimary) {
  shell("INSERT INTO businesses(id, email) VALUES('t1', 'demo@test.quorinsolutions.com'), "
        "('t2', ' x@EXAMPLE.test'), ('t3', NULL)");
  // Having no primary account is a success that holds an empty optional, not an error, so the two
  // levels are checked apart.
  Result<std::optional<Business>> primary = get_primary_business(*db_);
  ASSERT_TRUE(primary);
  EXPECT_FALSE(*primary);
  ASSERT_TRUE(create("real", "owner@coolair.lk"));
}

// The ids run against the order of insertion: sorting by id would pick aaa or mmm, while the first
// row inserted is zzz. The account at the test domain is passed over.
TEST_F(AccountsTest, PrimaryIsTheOldestRealAccount) {
  shell("INSERT INTO businesses(id, email) VALUES('zzz', 'first@shop.lk'), ('aaa', 'a@test.quorinsolutions.com'), "
        "('mmm', 'second@shop.lk')");
  Result<std::optional<Business>> primary = get_primary_business(*db_);
  ASSERT_TRUE(primary && *primary);
  EXPECT_EQ((*primary)->id, "zzz");
}

TEST_F(AccountsTest, FindByEmailUsesTheDatabasesTrimAndLower) {
  shell("INSERT INTO businesses(id, email) VALUES('b', 'öwner@shop.lk')");
  struct Case {
    const char* email;
    bool found;
  };
  // SQLite's lower changes only ASCII letters and its trim removes only spaces. So the capital Ö
  // stays as it is and misses the row, a small ö with other capitals and spaces around it matches,
  // and a leading tab prevents a match.
  for (const Case& lookup : {Case{"öwner@shop.lk", true}, Case{"  ÖWNER@SHOP.LK ", false},
                             Case{"  öWNER@SHOP.LK  ", true}, Case{"\töwner@shop.lk", false},
                             Case{"other@shop.lk", false}}) {
    Result<std::optional<Business>> business = find_business_by_email(*db_, lookup.email);
    ASSERT_TRUE(business) << business.error();
    EXPECT_EQ(business->has_value(), lookup.found) << lookup.email;
  }
}

// The two functions treat an unknown id differently: get_business succeeds with an empty optional,
// update_business fails. Given an id alone, update_business returns the row as stored.
TEST_F(AccountsTest, GetAndReload) {
  Result<std::optional<Business>> missing = get_business(*db_, "nobody");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);
  Result<Business> not_found = update_business(*db_, "nobody");
  ASSERT_FALSE(not_found);
  EXPECT_EQ(not_found.error(), "Business not found");

  ASSERT_TRUE(create("id-1", "owner@coolair.lk"));
  Result<Business> reloaded = update_business(*db_, "id-1");
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->state, R"({"settings":{}})");
}

// Both rows have the flag stored as 1, so the 0 for the first shows that an empty hash overrides
// the column when the row is read.
TEST_F(AccountsTest, AccountWithoutAHashHasNoMasterPassword) {
  shell("INSERT INTO businesses(id, email, salt, hash, master_password_set) VALUES "
        "('empty', 'a@shop.lk', 'aa', '', 1), ('set', 'b@shop.lk', 'aa', 'ab', 1)");
  EXPECT_EQ((*get_business(*db_, "empty"))->master_password_set, 0);
  EXPECT_EQ((*get_business(*db_, "set"))->master_password_set, 1);
}

TEST_F(AccountsTest, NewUuidIsARandomVersion4Uuid) {
  // The third group must start with the version digit 4 and the fourth with 8, 9, a or b, which
  // marks the variant; with its hyphens the text has 36 characters.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string first = new_uuid();
  EXPECT_TRUE(std::regex_match(first, form)) << first;
  EXPECT_NE(first, new_uuid());
}

// Kept apart from AccountsTest, whose SetUp opens the store at once; this test has to build the
// database first.
class BusinessRowTest : public StoreTest {};

TEST_F(BusinessRowTest, NullsAndOtherTypesReadAsWhatTheyHoldOrAsDefaults) {
  build_from_fixture("nullable_columns.sql");
  std::shared_ptr<Database> db = open();
  ASSERT_TRUE(db);

  // Missing texts read as empty strings, but the state reads as an empty JSON object, so that it
  // can still be parsed.
  Result<std::optional<Business>> nulls = get_business(*db, "nulls");
  ASSERT_TRUE(nulls && *nulls) << nulls.error();
  EXPECT_EQ((*nulls)->email, "nulls@shop.lk");
  EXPECT_EQ((*nulls)->name, "");
  EXPECT_EQ((*nulls)->salt, "");
  EXPECT_EQ((*nulls)->hash, "");
  EXPECT_EQ((*nulls)->state, "{}");
  EXPECT_EQ((*nulls)->guide_seen, 1);

  Result<std::optional<Business>> blob_name = find_business_by_email(*db, "blob@shop.lk");
  ASSERT_TRUE(blob_name && *blob_name) << blob_name.error();
  EXPECT_EQ((*blob_name)->name, "\x05");
  Result<std::optional<Business>> text_flag = find_business_by_email(*db, "flag@shop.lk");
  ASSERT_TRUE(text_flag && *text_flag) << text_flag.error();
  EXPECT_EQ((*text_flag)->guide_seen, 1);

  // A row whose id is not a text is given one when the store opens.
  Result<std::optional<Business>> null_id = find_business_by_email(*db, "null-id@shop.lk");
  // The length of 36 is that of a UUID in text form.
  ASSERT_TRUE(null_id && *null_id) << null_id.error();
  EXPECT_EQ((*null_id)->id.size(), 36u);
}

TEST(NormalizeEmailTest, TrimsUnicodeWhiteSpaceAndLowerCasesFully) {
  struct Case {
    const char* given;
    const char* normal;
  };
  // Lower-casing may lengthen the text: İ becomes i followed by the combining dot U+0307. In the
  // row with invalid UTF-8, the lone byte 0x85 is not the character U+0085, so it is not trimmed;
  // it and 0xff are kept while the letters around them are lower-cased and the last space is
  // removed.
  for (const Case& email : {Case{"  Owner@CoolAir.LK\t\n", "owner@coolair.lk"},
                            Case{"\u00a0\u3000ÖRN@Shop.LK\u2029", "örn@shop.lk"},
                            Case{"İNCİ@firma.com.tr", "i\u0307nci\u0307@firma.com.tr"},
                            // U+0085 has the White_Space property, the byte-order mark has not.
                            Case{"\u0085Owner@Shop.LK\ufeff", "owner@shop.lk\ufeff"},
                            Case{"\x85Owner\xff@Shop.LK ", "\x85owner\xff@shop.lk"}, Case{"", ""}}) {
    EXPECT_EQ(normalize_email(email.given), email.normal) << email.given;
  }
}

}  // namespace
}  // namespace quorin
