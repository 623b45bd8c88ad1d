// The state revision the store keeps for each business: every writer of the
// state moves it on, whatever road it takes, and nothing else does. The text
// generation moves with every write of the stored text, a fold's too, and the
// state generation with every write of the state, a fold's aside: each to a
// value never given before.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "db/accounts.h"
#include "db/workspace_state.h"
#include "db/workspace_text.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

// Starts each test with one business, b, at revision 1. write_from_outside is public because the
// lambdas in kWriters call it from outside the class, where the protected shell() is out of reach.
class WorkspaceRevisionTest : public StoreTest {
 public:
  // SQL run by the sqlite3 shell: a writer the program does not know.
  void write_from_outside(const std::string& sql) { shell(sql); }

 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = open();
    ASSERT_TRUE(db_);
    Result<Business> created =
        create_business(*db_, "b", "b@shop.lk", "Nimal", "00", "", R"({"settings":{"name":"Acme"}})", 0, 0);
    ASSERT_TRUE(created) << created.error();
    // The insert counts as the first write, so the next write of the state is expected to give 2.
    EXPECT_EQ(created->revision, 1);
  }
  // Call this only while b exists: the expectation records a failure but does not stop the
  // dereference after it.
  int64_t revision() {
    Result<std::optional<Business>> business = get_business(*db_, "b");
    EXPECT_TRUE(business && business->has_value());
    return (*business)->revision;
  }
  int64_t generation() { return stored().generation; }
  StoredWorkspace stored() {
    // The guard holds the connection's lock for the read. The result is returned by value, so
    // callers use it after the lock is released.
    std::lock_guard guard(db_->lock);
    return *read_stored_workspace(*db_, "b");
  }
  std::shared_ptr<Database> db_;
};

// One road by which the state gets written. The write is given both the fixture and the
// connection, so a case can go through the sqlite3 shell or through the program; the name also
// becomes part of the test's name.
struct Writer {
  const char* name;
  std::function<void(WorkspaceRevisionTest& test, Database& db)> write;
};

// gtest finds this by the argument's type and prints the name in failures instead of the struct's
// bytes.
void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

// An ASSERT_TRUE that fails in one of these lambdas leaves only the lambda; the test that called
// it runs on to its own expectations.
const Writer kWriters[] = {
    {"save", [](WorkspaceRevisionTest&, Database& db) { ASSERT_TRUE(save_workspace_state(db, "b", "{}")); }},
    {"commit", [](WorkspaceRevisionTest&, Database& db) { ASSERT_TRUE(commit_workspace_state(db, "b", "{}")); }},
    {"catalog",
     [](WorkspaceRevisionTest&, Database& db) { ASSERT_TRUE(store_catalog(db, "b", "services", Json::array())); }},
    {"outside",
     [](WorkspaceRevisionTest& test, Database&) {
       // No function of the program runs for this update, so the revision can move only if the
       // database file itself does the counting.
       test.write_from_outside("UPDATE businesses SET state='[]' WHERE id='b'");
     }},
    // The same text written again still counts: the row was written.
    {"same text",
     [](WorkspaceRevisionTest& test, Database&) {
       test.write_from_outside("UPDATE businesses SET state=state WHERE id='b'");
     }},
};

class RevisionWriterTest : public WorkspaceRevisionTest, public ::testing::WithParamInterface<Writer> {};

TEST_P(RevisionWriterTest, EveryWriteOfTheStateMovesTheRevisionAndBothGenerationsOnToNewValues) {
  // Each set starts with the value from before the first write. insert gives false in second for a
  // value already there, so a generation that stayed put or came back fails the test.
  std::set<int64_t> texts = {stored().generation};
  std::set<int64_t> states = {stored().state_generation};
  // SetUp leaves revision 1, so the two writes give 2 and 3. The second write repeats the first
  // one's text, and must count all the same.
  for (int64_t revision_written : {2, 3}) {
    GetParam().write(*this, *db_);
    EXPECT_EQ(revision(), revision_written);
    EXPECT_TRUE(texts.insert(stored().generation).second);
    EXPECT_TRUE(states.insert(stored().state_generation).second);
  }
}

INSTANTIATE_TEST_SUITE_P(Store, RevisionWriterTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // gtest takes no spaces in a parameter's name, so "same text" becomes
                           // "sametext".
                           std::erase(name, ' ');
                           return name;
                         });

TEST_F(WorkspaceRevisionTest, OtherColumnsLeaveTheRevisionAlone) {
  const int64_t before = generation();
  // These columns share the row with the state, so this shows that the count follows the state
  // column and not every update of the row.
  shell("UPDATE businesses SET name='Kamal', guide_seen=1, failed=3 WHERE id='b'");
  EXPECT_EQ(revision(), 1);
  EXPECT_EQ(generation(), before);
}

TEST_F(WorkspaceRevisionTest, APendingChangeMovesTheStateGenerationAndAFoldTheTextsKeepingTheRevisionAndState) {
  // With the threshold at 0 bytes, even this short text has its change kept pending instead of
  // being written whole.
  db_->pending_changes_from_bytes = 0;
  ASSERT_TRUE(save_workspace_state(*db_, "b", R"({"equipment":[],"products":[],"serviceZones":[]})"));
  const StoredWorkspace written = stored();
  ASSERT_TRUE(commit_state_changes(*db_, "b", testing::handed_view(*db_, "b"),
                                   *read_state_changes(Json{{"set", {{"a", 1}}}})));
  const StoredWorkspace pending = stored();
  EXPECT_EQ(pending.generation, written.generation) << "a pending change leaves the text as it was";
  EXPECT_NE(pending.state_generation, written.state_generation);
  // The fold writes the waiting change into the text. What a reader gets is the same before and
  // after, so only the text generation may move.
  ASSERT_TRUE(fold_pending_changes(*db_, "b", FoldWhen::any_pending));
  const StoredWorkspace folded = stored();
  EXPECT_EQ(folded.revision, pending.revision);
  EXPECT_EQ(folded.state_generation, pending.state_generation);
  EXPECT_NE(folded.generation, pending.generation);
}

TEST_F(WorkspaceRevisionTest, CommitGivesTheRevisionItStored) {
  Result<Business> committed = commit_workspace_state(*db_, "b", "{}");
  ASSERT_TRUE(committed) << committed.error();
  // The row given back carries the count after its own write, 2, not the 1 it found.
  EXPECT_EQ(committed->revision, 2);
}

TEST_F(WorkspaceRevisionTest, ARefusedWriteKeepsTheRevision) {
  // The trigger aborts the update inside SQLite, which undoes the whole statement, so the count
  // may not move either.
  shell("CREATE TRIGGER refuse BEFORE UPDATE ON businesses BEGIN SELECT RAISE(ABORT, 'disk refused the write'); END");
  EXPECT_FALSE(save_workspace_state(*db_, "b", "{}"));
  EXPECT_EQ(revision(), 1);
}

TEST_F(WorkspaceRevisionTest, ADeletedBusinessKeepsItsCountSoItsIdNeverRepeatsARevision) {
  shell("DELETE FROM businesses WHERE id='b'");
  Result<std::optional<Business>> gone = get_business(*db_, "b");
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
  // The count goes on from the 1 kept at the deletion. Had it started over, a view taken of the
  // deleted b at revision 1 would have the same revision as the new one.
  ASSERT_TRUE(create_business(*db_, "b", "b@shop.lk", "Nimal", "00", "", "{}", 0, 0));
  EXPECT_EQ(revision(), 2);
}

TEST_F(StoreTest, AStoreFromBeforeRevisionsGainsThemOnOpen) {
  build_from_fixture("legacy_businesses.sql");
  // This open does the upgrade; the shell then reads the result from the file, without the
  // program's readers.
  std::shared_ptr<Database> db = open();
  ASSERT_TRUE(db);
  EXPECT_EQ(shell("SELECT business, revision FROM workspace_revisions ORDER BY business"),
            "11111111-1111-4111-8111-111111111111|1\n"
            "22222222-2222-4222-8222-222222222222|1\n");
  shell("UPDATE businesses SET state='[]' WHERE id LIKE '1111%'");
  Result<std::optional<Business>> business = get_business(*db, "11111111-1111-4111-8111-111111111111");
  ASSERT_TRUE(business && business->has_value());
  EXPECT_EQ((*business)->revision, 2);
  // Opening again counts nothing.
  ASSERT_TRUE(open());
  // The sum is 2 for the updated business and 1 for the other; an open that counted again would
  // raise it.
  EXPECT_EQ(shell("SELECT sum(revision) FROM workspace_revisions"), "3\n");
}

TEST_F(StoreTest, AStoreFromBeforeTextGenerationsGainsThemOnOpen) {
  build_from_fixture("legacy_businesses.sql");
  // The table is made with a count for only one of the fixture's two businesses, and without the
  // generation columns. The open has to add the columns, and a row for the other business.
  shell("CREATE TABLE workspace_revisions(business TEXT PRIMARY KEY,revision INTEGER NOT NULL);"
        "INSERT INTO workspace_revisions VALUES('11111111-1111-4111-8111-111111111111',7);");
  ASSERT_TRUE(open());
  // Each drawn anew, none left 0 as the added column's default.
  EXPECT_EQ(shell("SELECT COUNT(DISTINCT text_generation), COUNT(DISTINCT state_generation),"
                  " SUM(text_generation=0 OR state_generation=0) FROM workspace_revisions"),
            "2|2|0\n");
  shell("UPDATE businesses SET state='[]' WHERE id LIKE '1111%'");
  // The count stored before the upgrade is carried on, from 7 to 8, instead of starting again at
  // 1.
  EXPECT_EQ(shell("SELECT revision, text_generation<>0, state_generation<>0 FROM workspace_revisions "
                  "WHERE business LIKE '1111%'"),
            "8|1|1\n");
}

TEST_F(StoreTest, AStoreWhoseChangesDidNotRecordTheirTextUpgradesWithNothingLost) {
  build_from_fixture("pending_changes_counted_generations.sql");
  std::shared_ptr<Database> db = open();
  ASSERT_TRUE(db);
  // Reads the state through the program, pending changes included. A failed read gives a null
  // value, so the comparison fails too instead of reading a missing row.
  const auto state = [&db]() -> Json {
    Result<std::optional<Business>> business = get_business(*db, "b");
    EXPECT_TRUE(business && business->has_value()) << (business ? "no business" : business.error());
    return business && business->has_value() ? Json::parse((*business)->state) : Json();
  };
  Json pending = Json::parse(
      R"({"clients":[{"id":"c1","name":"Kamal"},{"id":"c2"}],"equipment":[],"note":"n","products":[],"serviceZones":[]})");
  EXPECT_EQ(state(), pending);
  EXPECT_EQ((*get_business(*db, "b"))->revision, 4);
  // The join pairs each pending change with its business's row: both changes must now name the
  // generation of the text they apply to.
  EXPECT_EQ(shell("SELECT COUNT(*) FROM workspace_changes JOIN workspace_revisions USING(business) "
                  "WHERE workspace_changes.text_generation=workspace_revisions.text_generation"),
            "2\n");
  EXPECT_EQ(shell("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'workspace_text_generation%'"), "0\n");
  const std::string schema = shell("SELECT sql FROM sqlite_master ORDER BY name");
  ASSERT_TRUE(open());
  EXPECT_EQ(shell("SELECT sql FROM sqlite_master ORDER BY name"), schema) << "opening again changes nothing";

  // The earlier release, running beside this one, adds a change as it did.
  shell(R"(INSERT INTO workspace_changes(business,bytes,changes) VALUES('b',41,'{"lists":{},"remove":[],"set":{"tag":1}}'))");
  // The row inserted above names no text generation, yet it has to be read as part of the state
  // and counted, taking the revision from 4 to 5.
  pending["tag"] = 1;
  EXPECT_EQ(state(), pending);
  // Taken after the outside insert, so that the commit below builds on the state that holds tag 1.
  const ViewName read = testing::handed_view(*db, "b");
  ASSERT_EQ(read.revision, 5);
  ASSERT_TRUE(commit_state_changes(*db, "b", read, *read_state_changes(Json{{"set", {{"tag", 2}}}})));
  pending["tag"] = 2;
  EXPECT_EQ(state(), pending);
  // A replace from outside takes the pending changes with it.
  shell(R"(INSERT OR REPLACE INTO businesses(id,email,name,salt,hash,state) VALUES('b','owner@shop.lk','Nimal','00','','{"clients":[]}'))");
  // The new text must stand alone: a change left over from the old row would bring back its note
  // or tag.
  EXPECT_EQ(state(), Json::parse(R"({"clients":[]})"));
  EXPECT_EQ(shell("SELECT COUNT(*) FROM workspace_changes"), "0\n");
}

}  // namespace
}  // namespace quorin
