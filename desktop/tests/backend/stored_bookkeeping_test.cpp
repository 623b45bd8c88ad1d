// Whatever another tool writes into the store's own bookkeeping (the pending
// changes of a large workspace, its revision and generations, the session
// rows) or its state, the owner reaches the workspace, or the recovery answer
// when the state cannot be read: at once, after a fresh start and after
// signing out and in again. A restore from there works, and nothing
// acknowledged that can still be read is lost.
#include <gtest/gtest.h>

#include <filesystem>

#include "backend/backend_fixture.h"
#include "db/statement.h"
#include "main/owner_session.h"

namespace quorin::testing {
namespace {

constexpr const char* kMasterPassword = "master-pass-1";
constexpr const char* kUnreadablePrefix = "The stored workspace cannot be read: ";

// A workspace of 3,000 orders, past the size whose saves are kept as pending
// changes.
std::string large_state() {
  Json orders = Json::array();
  for (int n = 1; n <= 3000; ++n) {
    orders.push_back({{"id", "o" + std::to_string(n)}, {"notes", std::string(360, 'n')}});
  }
  return write_json(Json{{"schema", 1}, {"settings", {{"name", "Acme"}}}, {"orders", std::move(orders)}});
}

// What the owner finds once the case's SQL has run.
enum class Found {
  both_changes,   // the workspace with both acknowledged changes
  first_change,   // the workspace with the first change, the second unreadable
  no_change,      // the workspace without them: the first cannot be read
  recovery,       // the recovery answer: the state itself cannot be read
};

struct BookkeepingCase {
  const char* name;
  // Run on the store as another tool would, after two acknowledged changes;
  // `$` stands for the owner's business id.
  const char* sql;
  Found found;
};

void PrintTo(const BookkeepingCase& c, std::ostream* out) { *out << c.name; }

// The state written over while the pending rows are kept aside and put back,
// as one run of the sqlite3 shell may do: they then lie on the new text.
std::string with_rows_put_back(const std::string& state_value) {
  return "CREATE TEMP TABLE kept AS SELECT * FROM workspace_changes;"
         "UPDATE businesses SET state=" +
         state_value +
         " WHERE id='$';"
         "INSERT INTO workspace_changes(id,business,bytes,changes) SELECT id,business,bytes,changes FROM kept;";
}

const std::string kUnreadableText = with_rows_put_back("'{'");
const std::string kUnreadableBlob = with_rows_put_back("x'ff00'");
const std::string kList = with_rows_put_back("'[1]'");

const BookkeepingCase kCases[] = {
    {"untouched", "", Found::both_changes},
    {"last_change_a_blob", "UPDATE workspace_changes SET changes=x'ff' WHERE id=(SELECT MAX(id) FROM workspace_changes)",
     Found::first_change},
    {"first_change_a_blob",
     "UPDATE workspace_changes SET changes=x'ff' WHERE id=(SELECT MIN(id) FROM workspace_changes)", Found::no_change},
    {"last_change_a_number", "UPDATE workspace_changes SET changes=42 WHERE id=(SELECT MAX(id) FROM workspace_changes)",
     Found::first_change},
    {"sizes_with_a_fraction", "UPDATE workspace_changes SET bytes=bytes+0.25", Found::both_changes},
    {"sizes_that_overflow_a_sum", "UPDATE workspace_changes SET bytes=4611686018427387904", Found::both_changes},
    {"sizes_below_zero", "UPDATE workspace_changes SET bytes=-9223372036854775807", Found::both_changes},
    {"sizes_as_words", "UPDATE workspace_changes SET bytes='many'", Found::both_changes},
    {"revision_a_text", "UPDATE workspace_revisions SET revision='r'||revision", Found::both_changes},
    {"revision_with_a_fraction", "UPDATE workspace_revisions SET revision=revision+0.5", Found::both_changes},
    {"state_generation_with_a_fraction", "UPDATE workspace_revisions SET state_generation=0.5", Found::both_changes},
    {"text_generation_a_text", "UPDATE workspace_revisions SET text_generation='t'", Found::both_changes},
    {"text_generation_a_blob", "UPDATE workspace_revisions SET text_generation=x'00'", Found::both_changes},
    {"revisions_inserted_over",
     "INSERT OR REPLACE INTO workspace_revisions SELECT business,revision+5,text_generation,state_generation "
     "FROM workspace_revisions",
     Found::both_changes},
    {"revisions_inserted_over_with_odd_values",
     "INSERT OR REPLACE INTO workspace_revisions SELECT business,'r',0.5,x'01' FROM workspace_revisions",
     Found::both_changes},
    {"revision_moved_to_another_business", "UPDATE workspace_revisions SET business='odd'", Found::both_changes},
    {"text_generation_zero", "UPDATE workspace_revisions SET text_generation=0", Found::both_changes},
    {"text_generation_the_largest", "UPDATE workspace_revisions SET text_generation=9223372036854775807",
     Found::both_changes},
    {"revisions_inserted_over_without_generations",
     "INSERT OR REPLACE INTO workspace_revisions(business,revision) SELECT business,revision FROM workspace_revisions",
     Found::both_changes},
    {"change_generations_set_apart", "UPDATE workspace_changes SET text_generation=-1", Found::both_changes},
    {"changes_moved_to_no_business", "UPDATE workspace_changes SET business='odd'", Found::both_changes},
    {"revision_past_what_the_page_holds", "UPDATE workspace_revisions SET revision=9007199254740993",
     Found::both_changes},
    {"revisions_dropped", "DROP TABLE workspace_revisions", Found::both_changes},
    {"revisions_renamed", "ALTER TABLE workspace_revisions RENAME TO revisions_aside", Found::both_changes},
    {"unreadable_text_with_rows", kUnreadableText.c_str(), Found::recovery},
    {"unreadable_blob_with_rows", kUnreadableBlob.c_str(), Found::recovery},
    {"a_list_with_rows", kList.c_str(), Found::recovery},
};

class StoredBookkeepingTest : public BackendTest, public ::testing::WithParamInterface<BookkeepingCase> {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    sign_in_owner(large_state());
    ASSERT_TRUE(call("master-password", Json{{"password", kMasterPassword}, {"confirm", kMasterPassword}}));
    commit(Json{{"set", {{"orderSequence", 3001}}}});
    commit(Json{{"set", {{"quoteSequence", 7}}}});
    ASSERT_EQ(pending_rows(), 2) << "both changes are kept as pending rows";
  }
  void commit(const Json& changes) {
    ApiResult workspace = call("workspace");
    ASSERT_TRUE(workspace) << workspace.error();
    Json body{{"revision", (*workspace)["revision"]}, {"view", (*workspace)["view"]}, {"changes", changes}};
    body["result"] = Json::object();
    ApiResult committed = call("db/commit-changes", body);
    ASSERT_TRUE(committed) << committed.error();
  }
  int64_t pending_rows() {
    Database& db = *backend_->database;
    std::lock_guard guard(db.lock);
    Result<Statement> query = Statement::prepare(db, "SELECT COUNT(*) FROM workspace_changes");
    EXPECT_TRUE(query && *query->step());
    return *query->integer(0);
  }
  // Runs the SQL on the store's file, past the program, as the sqlite3 shell would.
  void run_outside(std::string sql) {
    for (size_t at; (at = sql.find('$')) != std::string::npos;) sql.replace(at, 1, owner_id_);
    Database& db = *backend_->database;
    std::lock_guard guard(db.lock);
    ASSERT_TRUE(execute_batch(db, sql)) << sql;
  }
  static void expect_found(const ApiResult& answer, Found found, const std::string& road) {
    ASSERT_TRUE(answer) << road << ": " << answer.error();
    const Json& workspace = answer->contains("workspace") ? (*answer)["workspace"] : *answer;
    if (found == Found::recovery) {
      EXPECT_TRUE(workspace["state"].is_null()) << road;
      EXPECT_TRUE(workspace.value("unreadableState", "").starts_with(kUnreadablePrefix)) << road;
      return;
    }
    const Json& state = workspace["state"];
    ASSERT_TRUE(state.is_object()) << road << ": " << workspace.value("unreadableState", "");
    EXPECT_EQ(state["orders"].size(), 3000u) << road;
    EXPECT_EQ(state.contains("orderSequence"), found != Found::no_change) << road;
    EXPECT_EQ(state.contains("quoteSequence"), found == Found::both_changes) << road;
  }
  ApiResult login() { return call("login", Json{{"email", kOwnerEmail}, {"password", kMasterPassword}}); }
};

TEST_P(StoredBookkeepingTest, TheOwnerReachesTheWorkspaceOrItsRecoveryAndARestoreWorks) {
  const BookkeepingCase& c = GetParam();
  run_outside(c.sql);

  expect_found(call("workspace"), c.found, "read in the session");
  backend_ = start_backend();
  expect_found(login(), c.found, "sign-in after a fresh start");
  ASSERT_TRUE(call("logout"));
  expect_found(login(), c.found, "sign-in after signing out");
  expect_found(call("workspace"), c.found, "read after signing in");

  // A saved copy, or the copy the restore makes, holds what the owner found.
  ApiResult restored = call("restore", restored_co_copy());
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ((*restored)["workspace"]["state"]["settings"]["name"], "Restored Co");
  EXPECT_EQ(restored->contains("keptStateFile"), c.found == Found::recovery);
  if (c.found == Found::recovery) {
    EXPECT_TRUE(std::filesystem::is_regular_file((*restored)["keptStateFile"].get<std::string>()));
  } else {
    ApiResult status = call("backups/status");
    ASSERT_TRUE(status) << status.error();
    ASSERT_EQ((*status)["copies"].size(), 1u) << "the state replaced is kept as a copy";
    ApiResult before = call("backups/copy?name=" + (*status)["copies"][0]["name"].get<std::string>());
    ASSERT_TRUE(before) << before.error();
    expect_found(Json{{"state", (*before)["state"]}}, c.found, "the copy before the restore");
  }
  backend_ = start_backend();
  ApiResult after_restart = login();
  ASSERT_TRUE(after_restart) << after_restart.error();
  EXPECT_EQ((*after_restart)["state"]["settings"]["name"], "Restored Co");
}

INSTANTIATE_TEST_SUITE_P(EveryOddValue, StoredBookkeepingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A session row whose business cannot be read is no session: the owner is
// asked to sign in again, and can.
TEST_F(BackendTest, ASessionWhoseBusinessCannotBeReadSignsTheOwnerOut) {
  const Business owner = sign_in_owner();
  for (const char* value : {"NULL", "x'ff00'", "x'00'"}) {
    ASSERT_TRUE(create_session(*backend_, owner, std::nullopt));
    ASSERT_TRUE(call("workspace")) << "signed in";
    {
      Database& db = *backend_->database;
      std::lock_guard guard(db.lock);
      ASSERT_TRUE(execute_batch(db, std::string("UPDATE sessions SET business=") + value));
    }
    ApiResult read = call("workspace");
    ASSERT_FALSE(read) << value;
    EXPECT_EQ(read.error(), kPleaseSignInMessage) << value;
  }
}

}  // namespace
}  // namespace quorin::testing
