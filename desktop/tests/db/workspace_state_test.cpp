/*
 * Writes a business's workspace state through the program's functions and checks, mostly through
 * the sqlite3 shell, what the file then holds. The fixture's one business, b, is inserted from
 * outside with spaces and unsorted keys, which tells a text left in place from one written anew.
 * Some tests refuse writes with a trigger, others merge catalogs by kind. Two fork a writer and
 * kill it; there the parent closes its connection before the fork and the child opens its own.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "db/accounts.h"
#include "db/store.h"
#include "db/stored_state.h"
#include "db/workspace_state.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

// Stored as the interface might have sent it: spaces and unsorted keys.
const char* const kStoredState =
    R"({ "settings": {"phone": "011", "name": "Cool Air"}, "clients": [{"z": 1, "id": "c1"}], "employees": [],)"
    R"( "equipment": [{"id": "q1"}], "serviceZones": [{"id": "z1"}], "roles": ["r"], "services": [] })";

class WorkspaceStateTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = open();
    ASSERT_TRUE(db_);
    // The store has to be opened first: in a fresh folder, that is what makes the table the shell
    // inserts into.
    set_stored(kStoredState);
  }
  // Leaves b as the only business. The text goes between SQL quotes unescaped, so it must hold no
  // single quote. Columns not named here take their defaults.
  void set_stored(const std::string& state) {
    shell("DELETE FROM businesses; INSERT INTO businesses(id, email, state) VALUES('b', 'b@shop.lk', '" + state +
          "')");
  }
  std::string stored() {
    std::string text = shell("SELECT state FROM businesses WHERE id='b'");
    // The shell ends the row with a newline, which is not part of the text. A missing row gives
    // empty output, with nothing to drop.
    if (!text.empty()) text.pop_back();
    return text;
  }
  // Makes updates of businesses fail inside SQLite with this message, which the tests expect back
  // word for word. Inserts and deletes still pass, so set_stored is not affected.
  void refuse_updates() {
    shell("CREATE TRIGGER refuse BEFORE UPDATE ON businesses BEGIN SELECT RAISE(ABORT, 'disk refused the write'); END");
  }
  std::shared_ptr<Database> db_;
};

TEST_F(WorkspaceStateTest, SaveStoresTheTextAsGiven) {
  // The keys are out of order on purpose: a save that parsed the text and wrote it again would put
  // "a" first.
  const std::string state = R"({"b":1,"a":{"d":2,"c":3}})";
  ASSERT_TRUE(save_workspace_state(*db_, "b", state));
  EXPECT_EQ(stored(), state);
}

TEST_F(WorkspaceStateTest, SaveForABusinessThatDoesNotExistFails) {
  Status saved = save_workspace_state(*db_, "nobody", "{}");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Business not found");
  // The refused save must not add a row for the unknown id either.
  EXPECT_EQ(shell("SELECT count(*) FROM businesses"), "1\n");
}

TEST_F(WorkspaceStateTest, CommitStoresTheTextAndGivesTheRowWithIt) {
  // Set from outside, so the commit can only give these values by reading the row.
  shell("UPDATE businesses SET name='Nimal', guide_seen=0 WHERE id='b'");
  const std::string state = R"({"b":1})";
  Result<Business> committed = commit_workspace_state(*db_, "b", state);
  ASSERT_TRUE(committed) << committed.error();
  EXPECT_EQ(stored(), state);
  EXPECT_EQ(committed->state, state);
  EXPECT_EQ(committed->id, "b");
  EXPECT_EQ(committed->email, "b@shop.lk");
  EXPECT_EQ(committed->name, "Nimal");
  EXPECT_EQ(committed->guide_seen, 0);
  EXPECT_EQ(committed->master_password_set, 0);  // no password hash stored
  // The connection works on: the transaction ended.
  EXPECT_TRUE(save_workspace_state(*db_, "b", "{}"));
}

TEST_F(WorkspaceStateTest, CommitForABusinessThatDoesNotExistFails) {
  Result<Business> committed = commit_workspace_state(*db_, "nobody", "{}");
  ASSERT_FALSE(committed);
  EXPECT_EQ(committed.error(), "Business not found");
}

TEST_F(WorkspaceStateTest, RefusedWritesLeaveTheStateInPlace) {
  refuse_updates();
  EXPECT_EQ(save_workspace_state(*db_, "b", "{}").error(), "disk refused the write");
  EXPECT_EQ(commit_workspace_state(*db_, "b", "{}").error(), "disk refused the write");
  // An empty list is a services catalog the merge accepts, so the failure comes from the write and
  // not from the payload.
  EXPECT_EQ(store_catalog(*db_, "b", "services", Json::array()).error(), "disk refused the write");
  EXPECT_EQ(stored(), kStoredState);
  // The failed transactions were rolled back: the connection works on.
  shell("DROP TRIGGER refuse");
  EXPECT_TRUE(save_workspace_state(*db_, "b", "{}"));
}

// Every write of a whole state keeps to the depth its backups can be
// restored from, one level either side of it; brackets inside a text do not
// count.
TEST_F(WorkspaceStateTest, WholeStatesNestedDeeperThanTheirBackupsCanBeRestoredFromAreRefused) {
  auto state_of_depth = [](int depth) {
    // The object is one level and the lists are the others: depth 3 gives
    // {"deep":[[]],"note":...}.
    return R"({"deep":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + R"(,"note":"[[{[{"})";
  };
  const std::function<Status(const std::string&)> writes[] = {
      [&](const std::string& state) { return save_workspace_state(*db_, "b", state); },
      [&](const std::string& state) {
        Result<Business> committed = commit_workspace_state(*db_, "b", state);
        // Carries over only the failure, so that the three writes share one signature.
        return committed ? Status() : Status(committed.failure());
      },
      [&](const std::string& state) {
        return replace_workspace_state(*db_, "b", state, [](const std::string&) { return Status(); });
      },
  };
  for (const auto& write : writes) {
    const std::string fitting = state_of_depth(kMaxStateDepth);
    ASSERT_TRUE(write(fitting));
    EXPECT_EQ(stored(), fitting);
    Status refused = write(state_of_depth(kMaxStateDepth + 1));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), kJsonTooDeepMessage);
    EXPECT_EQ(stored(), fitting);
    // Puts the short state back. Without this, the next function would find the fitting text
    // already stored, and pass even if it wrote nothing.
    ASSERT_TRUE(write(kStoredState));
  }
}

TEST_F(WorkspaceStateTest, WriterKilledMidwayLeavesAWholeState) {
  // 8 << 20 is 8 MiB of one letter, which gives the kill a wide span to land in. The letters
  // differ so that the check can tell which text was kept.
  const std::string first = write_json(Json{{"notes", std::string(8 << 20, 'a')}});
  const std::string second = write_json(Json{{"notes", std::string(8 << 20, 'b')}});
  ASSERT_TRUE(save_workspace_state(*db_, "b", first));
  // A SQLite connection must not be carried across a fork, so it is closed here and the child
  // opens its own.
  db_.reset();

  // The kill may land while the child still opens the store or in the midst of a write; the same
  // checks must hold for both.
  for (int delay_millis : {5, 40, 120}) {
    const pid_t writer = fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
      Result<std::shared_ptr<Database>> db = open_database(folder_, clock());
      // Runs until the kill, unless the open fails. The writes start with the second text, as the
      // first is already stored.
      for (bool flip = false; db; flip = !flip) (void)save_workspace_state(**db, "b", flip ? first : second);
      // _exit skips the exit handlers and buffered output the child copied from the test process.
      _exit(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_millis));
    kill(writer, SIGKILL);
    // Waits until the writer is gone, so that none of its locks remain when the shell reads the
    // file.
    waitpid(writer, nullptr, 0);

    EXPECT_EQ(shell("PRAGMA integrity_check"), "ok\n");
    // The first 10 characters are {"notes":" and the next two show the letter. The length, 8388608
    // letters plus 12 characters around them, shows that the end was not cut off.
    const std::string kept = shell("SELECT substr(state, 1, 12), length(state) FROM businesses WHERE id='b'");
    EXPECT_TRUE(kept == "{\"notes\":\"aa|" + std::to_string(first.size()) + "\n" ||
                kept == "{\"notes\":\"bb|" + std::to_string(second.size()) + "\n")
        << kept;
  }
}

// A writer killed at any point of its commits, kept as pending changes and
// folded now and then, leaves a store whose state reads back whole, holding
// every commit it acknowledged: the last one it reported, or the one after it
// when that was stored but not yet reported.
TEST_F(WorkspaceStateTest, WriterKilledAmidCommitsAndFoldsKeepsEveryAcknowledgedCommit) {
  const Json base = {{"count", 0}, {"equipment", Json::array()}, {"notes", std::string(64 << 10, 'n')},
                     {"products", Json::array()}, {"serviceZones", Json::array()}};
  // The writer may hold 8 pending changes, so 1 stops it early, while 9 and 40 lie past that
  // limit, where folds have come into play.
  for (int acknowledged_before_kill : {1, 9, 40}) {
    set_stored(write_json(base));
    // Closed in every round, as the checks at the end of the round before opened it again.
    db_.reset();
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t writer = fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
      close(acks[0]);
      Result<std::shared_ptr<Database>> db = open_database(folder_, clock());
      if (!db) _exit(1);
      (*db)->pending_changes_from_bytes = 0;
      (*db)->max_pending_changes = 8;
      // The count is both the value stored and the number reported, so the parent can compare the
      // two directly.
      for (int count = 1;; ++count) {
        const ViewName view = testing::handed_view(**db, "b");
        Result<CommittedChanges> committed =
            commit_state_changes(**db, "b", view, *read_state_changes(Json{{"set", {{"count", count}}}}));
        if (!committed) _exit(1);
        // Reported only once the commit has returned, so the pipe never runs ahead of the store.
        // The fold comes after the report, so a kill during it puts an acknowledged commit to the
        // test. An int is small enough for a pipe to take whole.
        if (write(acks[1], &count, sizeof count) != sizeof count) _exit(1);
        if (committed->fold_due) (void)fold_pending_changes(**db, "b");
      }
    }
    // While the parent kept this end open, the loop that drains the pipe after the kill would wait
    // forever instead of reaching its end.
    close(acks[1]);
    int last = 0;
    while (last < acknowledged_before_kill) ASSERT_EQ(read(acks[0], &last, sizeof last), sizeof last);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    // Takes in what the writer reported between the parent's last read and the kill: the parent
    // may have stopped at 9 with 10 and 11 still in the pipe.
    for (int count = 0; read(acks[0], &count, sizeof count) == sizeof count;) last = count;
    close(acks[0]);

    db_ = open();
    ASSERT_TRUE(db_);
    EXPECT_EQ(shell("PRAGMA integrity_check"), "ok\n");
    // Read through the program, since the state column alone may lack changes still pending.
    Result<CurrentStateText> current = current_state_text(*db_, "b");
    ASSERT_TRUE(current) << current.error();
    Result<Json> state = read_json(current->text);
    ASSERT_TRUE(state) << state.error();
    const int stored = (*state)["count"].get<int>();
    // With 9 acknowledged, 10 is right when the kill fell between commit and report; 8 would mean
    // a lost commit.
    EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", acknowledged " << last;
    Json expected = base;
    expected["count"] = stored;
    // Compared as text, so the notes and the empty lists must have come through the folds
    // unchanged too.
    EXPECT_EQ(current->text, write_json(expected));
  }
}

struct MergeCase {
  const char* name;
  const char* kind;
  const char* payload;
  const char* expected;  // the stored state afterwards, or the failure text
};

void PrintTo(const MergeCase& merge, std::ostream* out) { *out << merge.name; }

class StoreCatalogTest : public WorkspaceStateTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(StoreCatalogTest, MergesTheCatalogIntoTheStoredState) {
  // A case does not say whether it should fail: a merge with the wrong outcome compares a state
  // with a failure text, or the reverse, and so fails the test.
  auto merged = store_catalog(*db_, "b", GetParam().kind, Json::parse(GetParam().payload));
  if (merged) {
    EXPECT_EQ(stored(), GetParam().expected);
  } else {
    EXPECT_EQ(merged.error(), GetParam().expected);
    // Still with its spaces and unsorted keys, so a refused merge did not rewrite the text.
    EXPECT_EQ(stored(), kStoredState);
  }
}

// A merge that succeeds writes the whole state anew, with sorted keys and no spaces, even for
// registry_empty, where no value changes. In registry_null_member the null replaces the list,
// while the member "ignored" is left out.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StoreCatalogTest,
    ::testing::Values(
        MergeCase{"services_array", "services", R"([{"rate":1,"id":"s"}])",
                  R"({"clients":[{"id":"c1","z":1}],"employees":[],"equipment":[{"id":"q1"}],"roles":["r"],"serviceZones":[{"id":"z1"}],"services":[{"id":"s","rate":1}],"settings":{"name":"Cool Air","phone":"011"}})"},
        // A catalog its reader would refuse is never stored.
        MergeCase{"services_object", "services", R"({"not":"an array"})",
                  R"(Invalid workspace state: its "services" holds an object, not a list)"},
        MergeCase{"products_number_added", "products", "7",
                  R"(Invalid workspace state: its "products" holds a number, not a list)"},
        MergeCase{"registry_empty", "registry", "{}",
                  R"({"clients":[{"id":"c1","z":1}],"employees":[],"equipment":[{"id":"q1"}],"roles":["r"],"serviceZones":[{"id":"z1"}],"services":[],"settings":{"name":"Cool Air","phone":"011"}})"},
        MergeCase{"registry_null_member", "registry", R"({"serviceZones":null,"ignored":1})",
                  R"({"clients":[{"id":"c1","z":1}],"employees":[],"equipment":[{"id":"q1"}],"roles":["r"],"serviceZones":null,"services":[],"settings":{"name":"Cool Air","phone":"011"}})"},
        MergeCase{"people_clients_only", "people", R"({"clients":[]})",
                  R"({"clients":[],"employees":[],"equipment":[{"id":"q1"}],"roles":["r"],"serviceZones":[{"id":"z1"}],"services":[],"settings":{"name":"Cool Air","phone":"011"}})"},
        MergeCase{"people_with_sites", "people", R"({"sites":[{"id":"s1"}],"roleSequence":4})",
                  R"({"clients":[{"id":"c1","z":1}],"employees":[],"equipment":[{"id":"q1"}],"roleSequence":4,"roles":["r"],"serviceZones":[{"id":"z1"}],"services":[],"settings":{"name":"Cool Air","phone":"011"},"sites":[{"id":"s1"}]})"},
        MergeCase{"registry_not_object", "registry", "[]", "Invalid registry payload"},
        MergeCase{"people_not_object", "people", "null", "Invalid people payload"},
        MergeCase{"kind_in_other_case", "Services", "[]", "Unknown catalog kind"},
        MergeCase{"kind_with_space", "people ", "{}", "Unknown catalog kind"}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST_F(WorkspaceStateTest, StoredStateIsCheckedBeforeTheKind) {
  struct Case {
    const char* state;
    const char* error;
  };
  for (const Case& bad : {Case{"null", "it holds null, not an object"}, Case{"[1]", "it holds a list, not an object"},
                          Case{"{\"open\":", "its text is damaged at line 1 column 9"}}) {
    set_stored(bad.state);
    // Even the kind "unknown" must get the message about the state, not "Unknown catalog kind".
    for (const char* kind : {"services", "registry", "unknown"}) {
      auto merged = store_catalog(*db_, "b", kind, Json::object());
      ASSERT_FALSE(merged) << bad.state << " " << kind;
      EXPECT_EQ(merged.error(), unreadable_state_message(bad.error));
      EXPECT_EQ(stored(), bad.state);
    }
  }
  // With no row there is no state to check, and the message differs from the "Business not found"
  // of a save or commit.
  EXPECT_EQ(store_catalog(*db_, "nobody", "services", Json::array()).error(), "Query returned no rows");
}

}  // namespace
}  // namespace quorin
