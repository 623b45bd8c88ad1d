// The layout of the file as a running copy finds it: a file of an earlier
// release put back under it by another tool is brought up to date at the
// copy's next operation, and a start writes to the file only when its layout
// or its maintenance has something to write.
#include <gtest/gtest.h>

#include "db/accounts.h"
#include "db/master_password.h"
#include "db/sessions.h"
#include "db/statement.h"
#include "db/store.h"
#include "db/workspace_state.h"
#include "db/workspace_text.h"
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
  // What that release left of the revision after a write of the state: none
  // when its triggers keep it.
  const char* after_write;
};

void PrintTo(const EarlierLayout& layout, std::ostream* out) { *out << layout.fixture; }

class RestoredLayoutTest : public StoreTest, public ::testing::WithParamInterface<EarlierLayout> {
 protected:
  // A file of the earlier layout beside the store, its fixture's SQL then
  // the given SQL run on it by the sqlite3 shell.
  std::string earlier_copy(const std::string& name, const std::string& sql) {
    const std::string copy = testing::shell_quoted((folder_ / name).string());
    testing::run_command("sqlite3 " + copy + " < " +
                         testing::shell_quoted(
                             (std::filesystem::path(QUORIN_TEST_SOURCE_DIR) / "fixtures" / GetParam().fixture).string()));
    testing::run_command("sqlite3 " + copy + " " + testing::shell_quoted(sql));
    return copy;
  }
};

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

  const std::string salt = random_hex(kSaltBytes);
  const std::string hash = *hash_password(kPassword, salt);
  shell(".restore " + earlier_copy("earlier.sqlite", "UPDATE businesses SET salt='" + salt + "',hash='" + hash +
                                                         "' WHERE id='" + earlier.business + "'"));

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
      commit_state_changes(*db, earlier.business, read->name, *read_state_changes(Json{{"set", {{"saved", 1}}}}));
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

// Two different files of an earlier layout, holding states of the same size
// whose records lie apart, put back one after the other under a running copy
// that handed out a view of the first: the files' revisions and generations
// as those releases left them are alike, yet the second's state is served
// exactly, never the first's records cut out of its text, and a save in the
// view of the first is refused and stores nothing.
TEST_P(RestoredLayoutTest, TwoFilesPutBackOneAfterTheOtherAreNeverTakenForEachOther) {
  const EarlierLayout& earlier = GetParam();
  const Json first_state = Json::parse(
      R"({"clients":[{"id":"c1","name":"XXXXXXXXXXXXXXXXXXXXXXXXX"},{"id":"c2","name":"X"}],"equipment":[],)"
      R"("products":[],"serviceZones":[]})");
  const Json second_state = Json::parse(
      R"({"clients":[{"id":"c1","name":"Y"},{"id":"c2","name":"YYYYYYYYYYYYYYYYYYYYYYYYY"}],"equipment":[],)"
      R"("products":[],"serviceZones":[]})");
  const auto written = [&](const Json& state) {
    return "UPDATE businesses SET state='" + write_json(state) + "' WHERE id='" + earlier.business + "';" +
           earlier.after_write;
  };
  const std::string first = earlier_copy("first.sqlite", written(first_state));
  const std::string second = earlier_copy("second.sqlite", written(second_state));
  std::shared_ptr<Database> db = open();
  ASSERT_TRUE(db);

  shell(".restore " + first);
  Result<CurrentStateText> read = current_state_text(*db, earlier.business);
  ASSERT_TRUE(read) << read.error();
  ASSERT_EQ(read->text, write_json(first_state));
  shell(".restore " + second);
  const StateChanges saved = *read_state_changes(Json{{"set", {{"saved", 1}}}});
  Result<CommittedChanges> refused = commit_state_changes(*db, earlier.business, read->name, saved);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "The workspace changed while this action ran. Please try again.");
  EXPECT_EQ(shell("SELECT revision FROM workspace_revisions WHERE business='" + std::string(earlier.business) + "'"),
            std::to_string(read->name.revision) + "\n")
      << "the second file comes up at the revision of the first";
  Result<CurrentStateText> reread = current_state_text(*db, earlier.business);
  ASSERT_TRUE(reread) << reread.error();
  EXPECT_EQ(reread->text, write_json(second_state));

  // A save in the view just handed out is taken, and reads back after a restart.
  ASSERT_TRUE(commit_state_changes(*db, earlier.business, reread->name, saved));
  Json expected = second_state;
  expected["saved"] = 1;
  EXPECT_EQ(current_state_text(*db, earlier.business)->text, write_json(expected));
  db.reset();
  db = open();
  ASSERT_TRUE(db);
  EXPECT_EQ(current_state_text(*db, earlier.business)->text, write_json(expected));
}

// The sqlite3 shell's `.restore` landing after the running copy has checked
// the layout and before its transaction begins: the transaction, reading or
// writing, finds the layout brought up to date and the restored state.
TEST_P(RestoredLayoutTest, AFilePutBackBeforeATransactionBeginsIsBroughtUpToDateFirst) {
  const EarlierLayout& earlier = GetParam();
  std::shared_ptr<Database> db = open();
  ASSERT_TRUE(db);
  const std::string copy = earlier_copy("earlier.sqlite", "SELECT 1");
  struct Road {
    const char* name;
    Result<Transaction> (*begin)(Database&);
  };
  const Road roads[] = {{"reading", Transaction::begin}, {"writing", Transaction::begin_write}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Status read = with_lock(*db, [&](Database& db) -> Status {
      shell(".restore " + copy);
      Result<Transaction> transaction = road.begin(db);
      if (!transaction) return transaction.failure();
      Result<StoredWorkspace> stored = read_stored_workspace(db, earlier.business);
      if (!stored) return stored.failure();
      Result<const OutlinedState*> state = current_workspace_text(db, *stored);
      if (!state) return state.failure();
      Result<std::string> text = state_text(db, *stored, **state);
      if (!text) return text.failure();
      EXPECT_EQ(Json::parse(*text), Json::parse(earlier.state));
      return {};
    });
    EXPECT_TRUE(read) << read.error();
  }
}

INSTANTIATE_TEST_SUITE_P(
    EarlierReleases, RestoredLayoutTest,
    ::testing::Values(
        // No revisions, pending changes, flags or owner pictures yet.
        EarlierLayout{"legacy_businesses.sql", "11111111-1111-4111-8111-111111111111", "portal@owner.lk",
                      R"({"equipment":[],"products":[],"serviceZones":[]})", ""},
        // Revisions without state generations, and two changes pending.
        EarlierLayout{"pending_changes_counted_generations.sql", "b", "owner@shop.lk",
                      R"({"clients":[{"id":"c1","name":"Kamal"},{"id":"c2"}],"equipment":[],"note":"n",)"
                      R"("products":[],"serviceZones":[]})",
                      ""},
        // This layout, with the generations an earlier release left 0, and a
        // change pending.
        EarlierLayout{"zero_generations.sql", "z", "zero@shop.lk",
                      R"({"clients":[{"id":"c1"}],"equipment":[],"note":"n","products":[],"serviceZones":[]})",
                      "UPDATE workspace_revisions SET revision=2,text_generation=0,state_generation=0"}),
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
