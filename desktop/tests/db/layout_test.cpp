// The layout of the file as a running copy finds it: a file of an earlier
// release put back under it by another tool is brought up to date at the
// copy's next operation, and a start writes to the file only when its layout
// or its maintenance has something to write.
#include <gtest/gtest.h>

#include "db/accounts.h"
#include "db/flags.h"
#include "db/master_password.h"
#include "db/sessions.h"
#include "db/statement.h"
#include "db/workspace_state.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

constexpr const char* kPassword = "correct horse battery";

struct EarlierLayout {
  const char* fixture;
  const char* business;
  const char* email;
  // The state the file holds, its pending changes applied.
  const char* state;
};

void PrintTo(const EarlierLayout& layout, std::ostream* out) { *out << layout.fixture; }

class RestoredLayoutTest : public StoreTest, public ::testing::WithParamInterface<EarlierLayout> {};

// The sqlite3 shell's `.restore` of a copy of an earlier layout, under a copy
// that has been running on the current one: the owner of the restored file
// signs in, reads the restored workspace and saves through the running copy,
// and a fresh start reads what was saved.
TEST_P(RestoredLayoutTest, ARunningCopyBringsItUpToDateAndSignsInWithNothingLost) {
  const EarlierLayout& earlier = GetParam();
  std::shared_ptr<Database> db = open();
  ASSERT_TRUE(db);
  // The running copy holds a state of its own under the same id.
  ASSERT_TRUE(create_business(*db, earlier.business, "running@shop.lk", "Running", "00", "",
                              R"({"note":"before the restore"})", 0, 0));
  ASSERT_TRUE(current_state_text(*db, earlier.business));

  const std::filesystem::path copy = folder_ / "earlier.sqlite";
  testing::run_command("sqlite3 " + testing::shell_quoted(copy.string()) + " < " +
                       testing::shell_quoted((std::filesystem::path(QUORIN_TEST_SOURCE_DIR) / "fixtures" /
                                              earlier.fixture)
                                                 .string()));
  const std::string salt = random_hex(kSaltBytes);
  const std::string hash = *hash_password(kPassword, salt);
  testing::run_command("sqlite3 " + testing::shell_quoted(copy.string()) + " " +
                       testing::shell_quoted("UPDATE businesses SET salt='" + salt + "',hash='" + hash +
                                             "' WHERE id='" + earlier.business + "'"));
  shell(".restore " + testing::shell_quoted(copy.string()));

  Result<std::optional<Business>> found = find_business_by_email_without_state(*db, earlier.email);
  ASSERT_TRUE(found) << found.error();
  ASSERT_TRUE(found->has_value());
  Status signed_in = verify_master_password(*db, earlier.business, kPassword);
  ASSERT_TRUE(signed_in) << signed_in.error();
  Result<std::string> token = insert_session(*db, earlier.business);
  ASSERT_TRUE(token) << token.error();
  Result<std::optional<std::string>> avatar = get_owner_avatar(*db, earlier.business);
  ASSERT_TRUE(avatar) << avatar.error();
  Result<CurrentStateText> read = current_state_text(*db, earlier.business);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(Json::parse(read->text), Json::parse(earlier.state));

  Result<CommittedChanges> saved =
      commit_state_changes(*db, earlier.business, read->revision, *read_state_changes(Json{{"set", {{"saved", 1}}}}));
  ASSERT_TRUE(saved) << saved.error();
  Json expected = Json::parse(earlier.state);
  expected["saved"] = 1;
  db.reset();
  db = open();
  ASSERT_TRUE(db);
  Result<std::optional<Business>> reread = get_business(*db, earlier.business);
  ASSERT_TRUE(reread && reread->has_value());
  EXPECT_EQ(Json::parse((*reread)->state), expected);
  EXPECT_TRUE(current_session(*db, *token, earlier.business));
}

INSTANTIATE_TEST_SUITE_P(
    EarlierReleases, RestoredLayoutTest,
    ::testing::Values(
        // No revisions, pending changes, flags or owner pictures yet.
        EarlierLayout{"legacy_businesses.sql", "11111111-1111-4111-8111-111111111111", "portal@owner.lk",
                      R"({"equipment":[],"products":[],"serviceZones":[]})"},
        // Revisions without state generations, and two changes pending.
        EarlierLayout{"pending_changes_counted_generations.sql", "b", "owner@shop.lk",
                      R"({"clients":[{"id":"c1","name":"Kamal"},{"id":"c2"}],"equipment":[],"note":"n",)"
                      R"("products":[],"serviceZones":[]})"}),
    [](const ::testing::TestParamInfo<EarlierLayout>& info) {
      const std::string fixture = info.param.fixture;
      return fixture.substr(0, fixture.find('.'));
    });

// Another connection to the file holding its write lock, as another copy
// does while it checks a master password, until this goes away.
class WriteLockHolder {
 public:
  explicit WriteLockHolder(const std::filesystem::path& file) {
    held_ = sqlite3_open_v2(file.c_str(), &connection_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteLockHolder() { sqlite3_close(connection_); }
  WriteLockHolder(const WriteLockHolder&) = delete;
  WriteLockHolder& operator=(const WriteLockHolder&) = delete;

  bool held() const { return held_; }

 private:
  sqlite3* connection_ = nullptr;
  bool held_ = false;
};

enum class LeftStore { UpToDate, EarlierLayout };

struct HeldOpenCase {
  const char* name;
  LeftStore left;
  // What the open answers while another connection holds the write lock:
  // empty when it opens.
  const char* answer;
};

void PrintTo(const HeldOpenCase& held, std::ostream* out) { *out << held.name; }

class HeldWriteLockTest : public StoreTest, public ::testing::WithParamInterface<HeldOpenCase> {
 protected:
  // Leaves a store in the test's folder, in WAL mode, closed.
  void leave(LeftStore left) {
    if (left == LeftStore::EarlierLayout) {
      build_from_fixture("pending_changes_counted_generations.sql");
      shell("PRAGMA journal_mode=WAL");
      return;
    }
    std::shared_ptr<Database> db = open();
    ASSERT_TRUE(db);
    ASSERT_TRUE(create_business(*db, "b", "owner@shop.lk", "Nimal", "00", "", "{}", 0, 0));
  }
};

// Without a write to make, the open never asks for the lock, and so never
// waits: the holder keeps it until the open has answered. With one, the open
// waits the busy timeout out and then stores nothing.
TEST_P(HeldWriteLockTest, AnOpenTakesTheWriteLockOnlyWhenItHasSomethingToWrite) {
  leave(GetParam().left);
  const std::string everything = "SELECT name, sql FROM sqlite_master ORDER BY name;SELECT * FROM businesses;";
  const std::string before = shell(everything);
  Result<std::shared_ptr<Database>> opened = fail("not opened");
  {
    WriteLockHolder holder(database_file());
    ASSERT_TRUE(holder.held());
    opened = open_database(folder_, clock());
  }
  if (std::string(GetParam().answer).empty()) {
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE(get_business(**opened, "b"));
  } else {
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), GetParam().answer);
  }
  EXPECT_EQ(shell(everything), before);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, HeldWriteLockTest,
    ::testing::Values(HeldOpenCase{"up_to_date", LeftStore::UpToDate, ""},
                      HeldOpenCase{"earlier_layout", LeftStore::EarlierLayout, kDataFolderBusyMessage}),
    [](const ::testing::TestParamInfo<HeldOpenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorin
