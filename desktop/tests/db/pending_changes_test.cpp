// Large states take commits as pending changes: every reader must see the
// same state as if each commit had been written whole, across catalog saves,
// other writers, lost kept texts and reopened stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "db/accounts.h"
#include "db/workspace_text.h"
#include "db/workspace_state.h"
#include "state_changes_reference.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

// Each test drives one business, b, through the store's own calls and through the sqlite3 shell
// behind the store's back, then compares what the readers return with a plain Json model or counts
// the rows in workspace_changes. The thresholds for keeping a change pending or writing the state
// whole sit on the Database object, so reopen sets them again and tests override them only
// afterwards. A commit names the view it was made in, so the tests read the view first or hold an
// older one on purpose. with_collections adds the three lists that current_state_text gives as
// empty arrays when the stored state lacks them.
Json with_collections(Json state) {
  for (const char* key : {"products", "equipment", "serviceZones"}) {
    if (!state.contains(key)) state[key] = Json::array();
  }
  return state;
}

class PendingChangesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    reopen();
    ASSERT_TRUE(create_business(*db_, "b", "b@shop.lk", "Nimal", "00", "", "{}", 0, 0));
  }
  // Every state takes pending changes, three at most.
  void reopen() {
    // Letting go of the old store first keeps it from still being held while the new one opens on
    // the same file.
    db_.reset();
    db_ = open();
    ASSERT_TRUE(db_);
    db_->pending_changes_from_bytes = 0;
    db_->max_pending_changes = 3;
  }
  // Changes only the state column, without the store's code, so the store has to notice by itself
  // that its kept text and pending changes no longer belong to the row.
  void store_from_outside(const std::string& text) {
    shell("UPDATE businesses SET state=" + shell_quoted_sql(text) + " WHERE id='b'");
  }
  static std::string shell_quoted_sql(std::string text) {
    // Doubles each single quote, so it's becomes 'it''s'. The step of 2 passes both quotes; a step
    // of 1 would find the second one again and never end.
    for (size_t at = 0; (at = text.find('\'', at)) != std::string::npos; at += 2) text.insert(at, "'");
    return "'" + text + "'";
  }
  ViewName view() { return testing::handed_view(*db_, "b"); }
  // Takes the store's lock around the direct read. Business b must exist, since the result is used
  // at once; after a delete, count the rows through the shell instead.
  int64_t pending() {
    std::lock_guard guard(db_->lock);
    return read_stored_workspace(*db_, "b")->pending.count;
  }
  // A state large enough for its changes to be kept pending.
  void store_large_state() {
    store_from_outside(write_json(with_collections(Json{{"note", std::string(4000, 'n')}})));
  }
  std::shared_ptr<Database> db_;
};

// Runs 400 random steps from a fixed seed, so a failing step number can be reproduced. Of 13
// equally likely draws, five are an outside write, a catalog save, a dropped kept text, a reopen
// and a fold; the other eight commit changes, which lets the log fill up between the rest.
TEST_F(PendingChangesTest, EveryReaderSeesWhatWholeWritesWouldStore) {
  std::mt19937 random(4242);
  RandomStates states(random);
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  store_large_state();
  Json stored = with_collections(Json{{"note", std::string(4000, 'n')}});
  // Checked at the end to be exactly 3: without it the test would also pass if no change were ever
  // kept pending.
  int64_t most_pending = 0;
  for (int step = 0; step < 400; ++step) {
    switch (below(13)) {
      case 0:
        stored = states.state();
        stored["note"] = std::string(4000, 'n');
        store_from_outside(write_json(stored));
        break;
      case 1: {
        // A list, as the store reads the services as no other kind.
        Json services = Json::array();
        services.push_back(states.state());
        ASSERT_TRUE(store_catalog(*db_, "b", "services", services));
        stored["services"] = services;
        break;
      }
      case 2:
        db_->workspace_text.reset();
        break;
      case 3:
        reopen();
        break;
      case 4: {
        // A fold rewrites how the state is stored, not what it says, so the revision must stay and
        // the model is left alone.
        const int64_t before = view().revision;
        ASSERT_TRUE(fold_pending_changes(*db_, "b"));
        ASSERT_EQ(view().revision, before);
        break;
      }
      default: {
        // The random changes are made against the state with its collections, as a commit sees it,
        // so the model has to gain the empty lists here too.
        const Json base = with_collections(stored);
        Json changes = states.changes(base);
        // The note keeps the state large enough for changes to stay pending.
        if (changes.contains("remove")) {
          Json& removed = changes["remove"];
          removed.erase(std::remove(removed.begin(), removed.end(), Json("note")), removed.end());
        }
        Result<CommittedChanges> committed =
            commit_state_changes(*db_, "b", view(), *read_state_changes(changes));
        ASSERT_TRUE(committed) << committed.error();
        stored = apply_changes_reference(base, changes);
        break;
      }
    }
    most_pending = std::max(most_pending, pending());
    ASSERT_LE(pending(), 3);
    Result<Json> read = read_json((*get_business(*db_, "b"))->state);
    ASSERT_TRUE(read) << read.error();
    // get_business gives the state as stored, without adding collections, while current_state_text
    // below adds them; hence the two different expected texts.
    ASSERT_EQ(write_json(*read), write_json(stored)) << "step " << step;
    Result<CurrentStateText> workspace = current_state_text(*db_, "b");
    ASSERT_TRUE(workspace) << workspace.error();
    ASSERT_EQ(workspace->text, write_json(with_collections(stored))) << "step " << step;
  }
  EXPECT_EQ(most_pending, 3);
}

TEST_F(PendingChangesTest, ASmallStateIsWrittenWholeAndALongLogIsFolded) {
  db_->pending_changes_from_bytes = 1000;
  const std::string large(2000, 'x');
  store_from_outside(write_json(Json{{"note", large}, {"orders", Json::array()}}));
  for (int order = 0; order < 5; ++order) {
    const Json put = {{"put", Json::array({Json{{"n", order}}})}};
    const Json changes = {{"lists", {{"orders", Json::array({put})}}}};
    // Number of orders already stored, used as the end of the kept run. Order 2 sends [0,2], which
    // keeps entries 0 and 1, followed by a put of {"n":2}. Order 0 has nothing to keep and sends
    // the put alone.
    const int64_t kept = order == 0 ? 0 : order;
    const Json appended = {{"lists", {{"orders", Json::array({Json::array({0, kept}), put})}}}};
    ASSERT_TRUE(commit_state_changes(*db_, "b", view(), *read_state_changes(order == 0 ? changes : appended)));
    // The fourth commit finds three pending and writes the state whole.
    EXPECT_EQ(pending(), order < 3 ? order + 1 : order - 3) << order;
  }
  // Reads the column itself, not the state with its changes: the fourth commit wrote orders 0 to 3
  // into it, and the closing bracket after 3 shows that the fifth is still only pending.
  EXPECT_NE(shell("SELECT state FROM businesses").find(R"([{"n":0},{"n":1},{"n":2},{"n":3}])"), std::string::npos);
  // This text is far below the 1,000 bytes set above, so the next commit is written whole at once,
  // with the missing collections filled in.
  store_from_outside(R"({"orders":[]})");
  ASSERT_TRUE(commit_state_changes(*db_, "b", view(), *read_state_changes(Json{{"set", {{"a", 1}}}})));
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ((*get_business(*db_, "b"))->state, R"({"a":1,"equipment":[],"orders":[],"products":[],"serviceZones":[]})");
}

TEST_F(PendingChangesTest, ChangesPastHalfTheStateAreDueForAFoldAndPastItsSizeWrittenWhole) {
  store_large_state();
  db_->max_pending_changes = 100;
  // Each commit sets the same member to 1,200 bytes: the state stays near
  // 5,300 bytes while its pending changes grow by about 1,215 a commit.
  struct Step {
    int64_t pending;
    bool fold_due;
  };
  // Half the state is about 2,650 bytes. Two commits hold about 2,430, under it; three hold 3,645
  // and make a fold due; four hold 4,860, still under the state's 5,300; a fifth would reach
  // 6,075, so the state is written whole and nothing stays pending.
  const Step steps[] = {{1, false}, {2, false}, {3, true}, {4, true}, {0, false}};
  for (size_t step = 0; step < std::size(steps); ++step) {
    const Json changes = {{"set", {{"a", std::string(1200, static_cast<char>('a' + step))}}}};
    Result<CommittedChanges> committed = commit_state_changes(*db_, "b", view(), *read_state_changes(changes));
    ASSERT_TRUE(committed) << committed.error();
    EXPECT_EQ(pending(), steps[step].pending) << step;
    EXPECT_EQ(committed->fold_due, steps[step].fold_due) << step;
  }
  const std::string state = (*get_business(*db_, "b"))->state;
  EXPECT_NE(state.find(std::string(1200, 'e')), std::string::npos);
  // A catalog due for a fold says so too, and the fold writes it in.
  for (int save = 0; save < 3; ++save) {
    // Each save adds a little over 1,200 bytes of changes to a state now near 6,500. Two saves
    // stay under half of that, and the third passes it.
    const Json services = Json::array({Json{{"id", std::string(1200, static_cast<char>('s' + save))}}});
    Result<CommittedChanges> stored = store_catalog(*db_, "b", "services", services);
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored->fold_due, save == 2) << save;
  }
  const int64_t before = view().revision;
  ASSERT_TRUE(fold_pending_changes(*db_, "b"));
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(view().revision, before);
}

TEST_F(PendingChangesTest, ACatalogSavedAgainKeepsOnlyWhatChangedPending) {
  store_large_state();
  db_->max_pending_changes = 100;
  Json first = Json::array();
  for (char letter : {'a', 'b', 'c'}) first.push_back(Json{{"id", std::string(1000, letter)}});
  Json second = first;
  // Only the middle entry differs. The 78 bytes expected for the second save are less than one
  // unchanged entry of over 1,000, so neither neighbour can have been copied into it.
  second[1] = Json{{"id", "x"}};
  for (const Json& services : {first, second, second}) ASSERT_TRUE(store_catalog(*db_, "b", "services", services));
  // The first save sets the services whole; the second puts the one changed; the third changes nothing.
  EXPECT_EQ(shell("SELECT group_concat(bytes, ' ') FROM (SELECT bytes FROM workspace_changes ORDER BY rowid)"),
            "3075 78 33\n");
  // Without the kept text the state has to be rebuilt from the row and its three pending changes,
  // which proves that the short forms are enough.
  db_->workspace_text.reset();
  EXPECT_EQ(Json::parse((*get_business(*db_, "b"))->state)["services"], second);
}

TEST_F(PendingChangesTest, FoldingWritesThePendingChangesWithoutMovingTheRevision) {
  store_large_state();
  // With a most of 6, a fold called without a FoldWhen leaves 0, 1 and 2 pending changes alone.
  // The loop ends with 3, which is half, so the fold after it writes them in.
  db_->max_pending_changes = 6;
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(fold_pending_changes(*db_, "b"));
    EXPECT_EQ(pending(), step) << "fewer than half the most are left pending";
    ASSERT_TRUE(commit_state_changes(*db_, "b", view(), *read_state_changes(Json{{"set", {{"a", step}}}})));
  }
  const ViewName before = view();
  const std::string state = (*get_business(*db_, "b"))->state;
  ASSERT_TRUE(fold_pending_changes(*db_, "b"));
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(view().revision, before.revision);
  // The column alone now equals the state read before the fold; the shell adds the line end.
  EXPECT_EQ(shell("SELECT state FROM businesses") , state + "\n");
  // A commit made against the revision before the fold still applies.
  ASSERT_TRUE(commit_state_changes(*db_, "b", before, *read_state_changes(Json{{"set", {{"a", 9}}}})));
  EXPECT_NE((*get_business(*db_, "b"))->state.find(R"("a":9)"), std::string::npos);
}

TEST_F(PendingChangesTest, ARefusedChangeStoresNothing) {
  store_large_state();
  ASSERT_TRUE(commit_state_changes(*db_, "b", view(), *read_state_changes(Json{{"set", {{"a", 1}}}})));
  // Created only after the first commit, so that one change is already pending when the next
  // insert fails. The trigger's text must come back as the error, and neither the state nor the
  // revision may move.
  shell("CREATE TRIGGER refuse BEFORE INSERT ON workspace_changes BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
  const ViewName before = view();
  const std::string text = (*get_business(*db_, "b"))->state;
  Result<CommittedChanges> refused =
      commit_state_changes(*db_, "b", before, *read_state_changes(Json{{"set", {{"a", 2}}}}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "disk refused");
  EXPECT_EQ((*get_business(*db_, "b"))->state, text);
  EXPECT_EQ(view().revision, before.revision);
}

// What the stored state no longer holds never keeps the owner out: the
// state reads as the stored text with the changes that still apply, the cause
// goes to standard error, and the next write removes what was left out.
TEST_F(PendingChangesTest, ChangesTheStoredTextDoesNotHoldAreLeftOutAndRemovedByTheNextWrite) {
  // One way of damaging the log, the state that must still be readable, and a part of the message
  // expected on standard error.
  struct Case {
    const char* name;
    // Damages the pending changes a=1, b=2 and c=3 from outside.
    std::string damage;
    Json reads;
    const char* cause;
  };
  const Json large = with_collections(Json{{"note", std::string(4000, 'n')}});
  Json replaced = large;
  replaced["replaced"] = true;
  // The damaged change asks for a list edit of a, which holds the number 1, so it cannot apply.
  // c=3 is left out with it, although it would fit by itself: reading stops at the first change
  // that fails.
  Json first_only = large;
  first_only["a"] = 1;
  const Case cases[] = {
      {"a change that no longer fits",
       "UPDATE workspace_changes SET changes='{\"lists\":{\"a\":[[0,1]]}}' WHERE changes LIKE '%\"b\"%'", first_only,
       "does not apply to its stored state"},
      // As a replace did before the row's insert took its changes with it.
      {"changes made on another text",
       "DROP TRIGGER workspace_changes_held_by_new_row;"
       "INSERT OR REPLACE INTO businesses(id,email,name,salt,hash,state) VALUES('b','b@shop.lk','Nimal','00',''," +
           shell_quoted_sql(write_json(replaced)) + ")",
       replaced, "made on another text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reopen();
    // Needed in every pass, as reopen has just set the most back to 3.
    db_->max_pending_changes = 100;
    store_from_outside(write_json(large));
    for (const auto& [member, value] : {std::pair{"a", 1}, {"b", 2}, {"c", 3}}) {
      ASSERT_TRUE(commit_state_changes(*db_, "b", view(), *read_state_changes(Json{{"set", {{member, value}}}})));
    }
    shell(c.damage);
    // Otherwise the state could be answered from the text kept in memory and the damage would go
    // unread.
    db_->workspace_text.reset();
    ::testing::internal::CaptureStderr();
    Result<std::optional<Business>> business = get_business(*db_, "b");
    const std::string cause = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(business && business->has_value()) << (business ? "" : business.error());
    EXPECT_EQ(Json::parse((*business)->state), c.reads);
    EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
    Result<CurrentStateText> workspace = current_state_text(*db_, "b");
    ASSERT_TRUE(workspace) << workspace.error();
    EXPECT_EQ(Json::parse(workspace->text), c.reads);

    ASSERT_TRUE(commit_state_changes(*db_, "b", workspace->name, *read_state_changes(Json{{"set", {{"d", 4}}}})));
    Json written = c.reads;
    written["d"] = 4;
    // Where a=1 survived, its row and the new d=4 remain, making 2; where all three changes were
    // left out, only d=4 remains.
    EXPECT_EQ(shell("SELECT COUNT(*) FROM workspace_changes"), std::to_string(c.reads.contains("a") ? 2 : 1) + "\n");
    EXPECT_EQ(shell("SELECT COUNT(*) FROM workspace_changes WHERE changes LIKE '%\"b\"%' OR changes LIKE '%\"c\"%'"),
              "0\n");
    reopen();
    EXPECT_EQ(Json::parse((*get_business(*db_, "b"))->state), written);
  }
}

TEST_F(PendingChangesTest, DeletingABusinessDropsItsPendingChanges) {
  store_large_state();
  ASSERT_TRUE(commit_state_changes(*db_, "b", view(), *read_state_changes(Json{{"set", {{"a", 1}}}})));
  ASSERT_EQ(pending(), 1);
  shell("DELETE FROM businesses WHERE id='b'");
  // Counted through the shell because pending() needs the business row that was just deleted.
  EXPECT_EQ(shell("SELECT COUNT(*) FROM workspace_changes"), "0\n");
}

}  // namespace
}  // namespace quorin
