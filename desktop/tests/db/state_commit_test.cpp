// Commits of changes on a real store: the kept text, the revision check, the
// parser's road for texts not written by write_json, and refused writes.
#include <gtest/gtest.h>

#include <random>

#include "db/accounts.h"
#include "db/stored_state.h"
#include "db/workspace_state.h"
#include "state_changes_reference.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

class StateCommitTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = open();
    ASSERT_TRUE(db_);
    ASSERT_TRUE(create_business(*db_, "b", "b@shop.lk", "Nimal", "00", "", "{}", 0, 0));
  }
  void store_from_outside(const std::string& text) {
    std::string quoted = text;
    for (size_t at = 0; (at = quoted.find('\'', at)) != std::string::npos; at += 2) quoted.insert(at, "'");
    shell("UPDATE businesses SET state='" + quoted + "' WHERE id='b'");
  }
  std::string stored() { return (*get_business(*db_, "b"))->state; }
  ViewName view() { return testing::handed_view(*db_, "b"); }
  Result<CommittedChanges> commit(const ViewName& view, const Json& changes) {
    return commit_state_changes(*db_, "b", view, *read_state_changes(changes));
  }
  std::shared_ptr<Database> db_;
};

// The state as the Workspace gives it.
Json with_collections(Json state) {
  for (const char* key : {"products", "equipment", "serviceZones"}) {
    if (!state.contains(key)) state[key] = Json::array();
  }
  return state;
}

// Sequences of commits, the store now and then written by another writer
// (in the writer's form or not), each commit storing what the parsed road
// would store.
TEST_F(StateCommitTest, EveryCommitStoresWhatTheParsedRoadStores) {
  std::mt19937 random(2929);
  RandomStates states(random);
  for (int round = 0; round < 60; ++round) {
    Json expected = states.state();
    // Spaces and unsorted keys make the parser's road read the text.
    store_from_outside(round % 2 == 0 ? write_json(expected) : expected.dump(1));
    expected = with_collections(std::move(expected));
    for (int step = 0; step < 4; ++step) {
      const Json changes = states.changes(expected);
      Result<CommittedChanges> committed = commit(view(), changes);
      ASSERT_TRUE(committed) << committed.error();
      expected = apply_changes_reference(expected, changes);
      ASSERT_EQ(stored(), write_json(expected)) << "round " << round << " step " << step;
      EXPECT_EQ(committed->name.revision, view().revision);
      Result<CurrentStateText> kept = current_state_text(*db_, "b");
      ASSERT_TRUE(kept) << kept.error();
      EXPECT_EQ(kept->text, write_json(with_collections(expected)));
      // The next action starts from the Workspace's form of what was stored.
      expected = with_collections(std::move(expected));
    }
  }
}

TEST_F(StateCommitTest, TheCollectionsTheWorkspaceMakesPresentAreStored) {
  store_from_outside(R"({"orders":[{"n":1}]})");
  ASSERT_TRUE(commit(view(), Json::parse(R"({"lists":{"products":[{"put":[{"n":"p"}]}]}})")));
  EXPECT_EQ(stored(), R"({"equipment":[],"orders":[{"n":1}],"products":[{"n":"p"}],"serviceZones":[]})");
}

TEST_F(StateCommitTest, AStaleRevisionStoresNothing) {
  store_from_outside(R"({"orders":[{"n":1}]})");
  const ViewName seen = view();
  ASSERT_TRUE(commit(seen, Json::parse(R"({"set":{"a":1}})")));
  const std::string after_first = stored();
  for (int64_t stale : {seen.revision, seen.revision + 5, int64_t{0}}) {
    Result<CommittedChanges> refused = commit(ViewName{stale, seen.view}, Json::parse(R"({"set":{"b":2}})"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "The workspace changed while this action ran. Please try again.");
  }
  EXPECT_EQ(stored(), after_first);
  EXPECT_EQ(view().revision, seen.revision + 1);
}

// The interface counts on from the name it holds: a commit answers the next
// revision of the same view, and a catalog given as its text, answered
// nothing, moves it on by one. A state goes by one name: two reads of it, or
// a read after the save that stored it, hand out the name it was given.
TEST_F(StateCommitTest, EverySaveMovesTheRevisionHandedOutOnByOneInTheSameView) {
  const ViewName read = view();
  EXPECT_EQ(read.view.size(), 16u);
  EXPECT_EQ(view().view, read.view);
  Result<CommittedChanges> committed = commit(read, Json::parse(R"({"set":{"a":1}})"));
  ASSERT_TRUE(committed) << committed.error();
  EXPECT_EQ(committed->name.revision, read.revision + 1);
  EXPECT_EQ(committed->name.view, read.view);
  ASSERT_TRUE(store_catalog(*db_, "b", "services", Json::array({Json{{"n", "s"}}})));
  const ViewName after_catalog = view();
  EXPECT_EQ(after_catalog.revision, read.revision + 2);
  EXPECT_EQ(after_catalog.view, read.view);
  committed = commit(after_catalog, Json::parse(R"({"set":{"a":2}})"));
  ASSERT_TRUE(committed) << committed.error();
  EXPECT_EQ(committed->name.revision, read.revision + 3);
  EXPECT_EQ(committed->name.view, read.view);
}

// A name this store never handed out names no state it knows: a save at it
// is refused until the workspace is read again, a catalog merged into such a
// state included, and so is a save at the stored revision in a view never
// handed out.
TEST_F(StateCommitTest, ASaveInAViewNeverHandedOutIsRefusedUntilTheWorkspaceIsRead) {
  const ViewName read = view();
  store_from_outside(R"({"orders":[{"n":1}]})");
  ASSERT_TRUE(store_catalog(*db_, "b", "services", Json::array({Json{{"n", "s"}}})));
  const ViewName current = view();
  const ViewName never_handed_out[] = {
      {read.revision + 1, read.view}, {read.revision + 2, read.view}, {current.revision, "0123456789abcdef"}};
  for (const ViewName& name : never_handed_out) {
    Result<CommittedChanges> refused = commit(name, Json::parse(R"({"set":{"a":1}})"));
    ASSERT_FALSE(refused) << name.revision << " " << name.view;
    EXPECT_EQ(refused.error(), "The workspace changed while this action ran. Please try again.");
    EXPECT_EQ(settings_at_revision(*db_, "b", name).error(),
              "The workspace changed while this action ran. Please try again.");
  }
  EXPECT_EQ(stored(), R"({"orders":[{"n":1}],"services":[{"n":"s"}]})");
  ASSERT_TRUE(commit(current, Json::parse(R"({"set":{"a":1}})")));
}

// The sqlite3 shell puts back a copy of the file taken when the view was
// read: the very state read comes back at its revision, and reading it
// again hands out another name, so that a save made before the copy was put
// back, at the revision the next save reaches, names no state.
TEST_F(StateCommitTest, ANameHandedOutBeforeTheFileWasPutBackNeverComesBackEvenForTheSameState) {
  store_from_outside(R"({"orders":[{"n":1}]})");
  const ViewName read = view();
  const std::string copy = testing::shell_quoted((folder_ / "copy.sqlite").string());
  shell(".backup " + copy);
  Result<CommittedChanges> before_restore = commit(read, Json::parse(R"({"set":{"a":1}})"));
  ASSERT_TRUE(before_restore) << before_restore.error();
  shell(".restore " + copy);
  const ViewName again = view();
  ASSERT_EQ(again.revision, read.revision);
  EXPECT_NE(again.view, read.view);
  ASSERT_TRUE(commit(again, Json::parse(R"({"set":{"a":2}})")));
  Result<CommittedChanges> refused = commit(before_restore->name, Json::parse(R"({"set":{"b":3}})"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "The workspace changed while this action ran. Please try again.");
  EXPECT_EQ(stored(), R"({"a":2,"equipment":[],"orders":[{"n":1}],"products":[],"serviceZones":[]})");
}

TEST_F(StateCommitTest, AnotherWriterMakesTheKeptTextStale) {
  ASSERT_TRUE(commit(view(), Json::parse(R"({"set":{"orders":[{"n":1},{"n":2}]}})")));
  store_from_outside(R"({"orders":[{"n":9}]})");
  Result<CommittedChanges> committed = commit(view(), Json::parse(R"({"lists":{"orders":[[0,1],{"put":[{"n":3}]}]}})"));
  ASSERT_TRUE(committed) << committed.error();
  EXPECT_EQ(stored(), R"({"equipment":[],"orders":[{"n":9},{"n":3}],"products":[],"serviceZones":[]})");
}

// The kept state holds only where its elements lie in the stored text. A
// writer that puts another text in place and keeps the revision, as a fold
// does, gives the text a new generation: the kept state is never read through it.
TEST_F(StateCommitTest, AKeptStateIsNeverReadThroughATextWrittenSinceAtTheSameRevision) {
  ASSERT_TRUE(commit(view(), Json::parse(R"({"set":{"orders":[{"n":1},{"n":2}]}})")));
  const int64_t kept = view().revision;
  ASSERT_EQ(current_state_text(*db_, "b")->text, stored());
  store_from_outside(R"({"equipment":[],"orders":[{"n":1},{"n":2},{"n":3}],"products":[],"serviceZones":[]})");
  shell("UPDATE workspace_revisions SET revision=" + std::to_string(kept));
  Result<CurrentStateText> read_again = current_state_text(*db_, "b");
  ASSERT_TRUE(read_again) << read_again.error();
  EXPECT_EQ(read_again->text, stored());
}

// The refusal is switched on and off by a row, not by adding and dropping a
// trigger: a change of the file's schema drops the kept text.
TEST_F(StateCommitTest, ARefusedWriteLeavesTheKeptTextAndTheStoreAgreeing) {
  shell("CREATE TABLE refusing(on_write INTEGER);"
        "CREATE TRIGGER refuse BEFORE UPDATE ON businesses WHEN EXISTS(SELECT 1 FROM refusing) "
        "BEGIN SELECT RAISE(ABORT, 'disk refused the write'); END");
  ASSERT_TRUE(commit(view(), Json::parse(R"({"set":{"orders":[{"n":1},{"n":2}]}})")));
  const ViewName before = view();
  const std::string text = stored();
  shell("INSERT INTO refusing VALUES(1)");
  Result<CommittedChanges> refused = commit(before, Json::parse(R"({"lists":{"orders":[[1,2]]}})"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "disk refused the write");
  EXPECT_EQ(stored(), text);
  EXPECT_EQ(view().revision, before.revision);
  shell("DELETE FROM refusing");
  // The next commit, made against the same revision, starts from the stored text.
  ASSERT_TRUE(commit(before, Json::parse(R"({"lists":{"orders":[[0,1],{"put":[{"n":5}]}]}})")));
  EXPECT_EQ(stored(), R"({"equipment":[],"orders":[{"n":1},{"n":5}],"products":[],"serviceZones":[]})");
}

TEST_F(StateCommitTest, AStoredStateThatCannotBeChangedIsRefused) {
  struct Case {
    const char* stored;
    const char* error;
  };
  const Case cases[] = {
      {"[1,2]", "it holds a list, not an object"},
      {"\"text\"", "it holds a text, not an object"},
      {"{\"a\":", "its text is damaged at line 1 column 6"},
      {"{\"clients\":{}}", "its \"clients\" holds an object, not a list"},
  };
  for (const Case& c : cases) {
    store_from_outside(c.stored);
    Result<CommittedChanges> refused = commit(view(), Json::object());
    ASSERT_FALSE(refused) << c.stored;
    EXPECT_EQ(refused.error(), unreadable_state_message(c.error)) << c.stored;
    EXPECT_EQ(stored(), c.stored);
  }
}

TEST_F(StateCommitTest, SettingsAreReadInTheViewAsked) {
  store_from_outside(R"({"settings":{"name":"Acme"},"orders":[]})");
  Result<Json> settings = settings_at_revision(*db_, "b", view());
  ASSERT_TRUE(settings) << settings.error();
  EXPECT_EQ(*settings, Json::parse(R"({"settings":{"name":"Acme"}})"));
  store_from_outside(R"({"orders":[]})");
  const ViewName current = view();
  EXPECT_EQ(*settings_at_revision(*db_, "b", current), Json::object());
  EXPECT_EQ(settings_at_revision(*db_, "b", ViewName{current.revision - 1, current.view}).error(),
            "The workspace changed while this action ran. Please try again.");
  EXPECT_EQ(settings_at_revision(*db_, "nobody", ViewName{1, current.view}).error(), "Business not found");
}

}  // namespace
}  // namespace quorin
