// The state revision the store keeps for each business: every writer of the
// state moves it on, whatever road it takes, and nothing else does.
#include <gtest/gtest.h>

#include <functional>

#include "db/accounts.h"
#include "db/workspace_state.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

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
    EXPECT_EQ(created->revision, 1);
  }
  int64_t revision() {
    Result<std::optional<Business>> business = get_business(*db_, "b");
    EXPECT_TRUE(business && business->has_value());
    return (*business)->revision;
  }
  std::shared_ptr<Database> db_;
};

struct Writer {
  const char* name;
  std::function<void(WorkspaceRevisionTest& test, Database& db)> write;
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

const Writer kWriters[] = {
    {"save", [](WorkspaceRevisionTest&, Database& db) { ASSERT_TRUE(save_workspace_state(db, "b", "{}")); }},
    {"commit", [](WorkspaceRevisionTest&, Database& db) { ASSERT_TRUE(commit_workspace_state(db, "b", "{}")); }},
    {"catalog",
     [](WorkspaceRevisionTest&, Database& db) { ASSERT_TRUE(store_catalog(db, "b", "services", Json::array())); }},
    {"outside",
     [](WorkspaceRevisionTest& test, Database&) {
       test.write_from_outside("UPDATE businesses SET state='[]' WHERE id='b'");
     }},
    // The same text written again still counts: the row was written.
    {"same text",
     [](WorkspaceRevisionTest& test, Database&) {
       test.write_from_outside("UPDATE businesses SET state=state WHERE id='b'");
     }},
};

class RevisionWriterTest : public WorkspaceRevisionTest, public ::testing::WithParamInterface<Writer> {};

TEST_P(RevisionWriterTest, EveryWriteOfTheStateMovesTheRevisionOn) {
  GetParam().write(*this, *db_);
  EXPECT_EQ(revision(), 2);
  GetParam().write(*this, *db_);
  EXPECT_EQ(revision(), 3);
}

INSTANTIATE_TEST_SUITE_P(Store, RevisionWriterTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::erase(name, ' ');
                           return name;
                         });

TEST_F(WorkspaceRevisionTest, OtherColumnsLeaveTheRevisionAlone) {
  shell("UPDATE businesses SET name='Kamal', guide_seen=1, failed=3 WHERE id='b'");
  EXPECT_EQ(revision(), 1);
}

TEST_F(WorkspaceRevisionTest, CommitGivesTheRevisionItStored) {
  Result<Business> committed = commit_workspace_state(*db_, "b", "{}");
  ASSERT_TRUE(committed) << committed.error();
  EXPECT_EQ(committed->revision, 2);
}

TEST_F(WorkspaceRevisionTest, ARefusedWriteKeepsTheRevision) {
  shell("CREATE TRIGGER refuse BEFORE UPDATE ON businesses BEGIN SELECT RAISE(ABORT, 'disk refused the write'); END");
  EXPECT_FALSE(save_workspace_state(*db_, "b", "{}"));
  EXPECT_EQ(revision(), 1);
}

TEST_F(WorkspaceRevisionTest, ADeletedBusinessKeepsItsCountSoItsIdNeverRepeatsARevision) {
  shell("DELETE FROM businesses WHERE id='b'");
  Result<std::optional<Business>> gone = get_business(*db_, "b");
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
  ASSERT_TRUE(create_business(*db_, "b", "b@shop.lk", "Nimal", "00", "", "{}", 0, 0));
  EXPECT_EQ(revision(), 2);
}

TEST_F(StoreTest, AStoreFromBeforeRevisionsGainsThemOnOpen) {
  build_from_fixture("legacy_businesses.sql");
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
  EXPECT_EQ(shell("SELECT sum(revision) FROM workspace_revisions"), "3\n");
}

}  // namespace
}  // namespace quorin
