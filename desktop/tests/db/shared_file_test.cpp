// Two copies of the program on one data folder: two stores, each with its own
// connection and its own kept text, writing and reading the same file. Every
// answer must be the stored state, every acknowledged change must stay, and a
// write that meets the other copy's write waits for it.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "db/accounts.h"
#include "db/master_password.h"
#include "db/sessions.h"
#include "db/statement.h"
#include "db/workspace_state.h"
#include "db/workspace_text.h"
#include "state_changes_reference.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

constexpr int kClients = 6;

struct LockedWrite {
  const char* name;
  std::function<Status(Database& db)> write;
};

class SharedFileTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    model_ = {{"clients", Json::array()}, {"equipment", Json::array()}, {"note", std::string(4000, 'n')},
              {"products", Json::array()}, {"serviceZones", Json::array()}};
    for (int i = 0; i < kClients; ++i) {
      model_["clients"].push_back({{"id", "c" + std::to_string(i)}, {"name", std::string(20, static_cast<char>('a' + i))}});
    }
    reopen(a_);
    reopen(b_);
    ASSERT_TRUE(create_business(*a_, "b", "b@shop.lk", "Nimal", "00", "", write_json(model_), 0, 0));
  }

  // Every state takes its commits as pending changes, a few at most.
  void reopen(std::shared_ptr<Database>& db) {
    db.reset();
    db = open();
    ASSERT_TRUE(db);
    db->pending_changes_from_bytes = 0;
    db->max_pending_changes = 6;
  }

  static ViewName view(Database& db) { return testing::handed_view(db, "b"); }

  // Each write of the store, as the first copy runs it while the other holds
  // the file's write lock.
  static std::vector<LockedWrite> locked_writes();

  // Changes giving the clients at the indexes their new names, every other
  // client kept where it lies.
  Json renamed(const std::map<size_t, std::string>& names) const {
    const Json& clients = model_["clients"];
    Json runs = Json::array();
    size_t from = 0;
    for (const auto& [at, name] : names) {
      if (at > from) runs.push_back(Json::array({from, at}));
      Json client = clients[at];
      client["name"] = name;
      runs.push_back({{"put", Json::array({client})}});
      from = at + 1;
    }
    if (from < clients.size()) runs.push_back(Json::array({from, clients.size()}));
    return {{"lists", {{"clients", runs}}}};
  }

  // Commits in a view of the state the store finds now, as a screen that has just read it.
  void commit(Database& db, const Json& changes, bool* fold_due = nullptr) {
    Result<CommittedChanges> committed = commit_at(db, view(db), changes);
    ASSERT_TRUE(committed) << committed.error();
    if (fold_due) *fold_due = committed->fold_due;
  }

  // Commits in the view a screen holds; the model follows what is stored.
  Result<CommittedChanges> commit_at(Database& db, const ViewName& held, const Json& changes) {
    Result<CommittedChanges> committed = commit_state_changes(db, "b", held, *read_state_changes(changes));
    if (committed) model_ = apply_changes_reference(model_, changes);
    return committed;
  }

  // The state as an SQL text literal.
  static std::string sql_text(const Json& state) {
    std::string text = write_json(state);
    for (size_t at = 0; (at = text.find('\'', at)) != std::string::npos; at += 2) text.insert(at, "'");
    return "'" + text + "'";
  }

  // Both readers of the store give the model.
  void expect_reads_model(Database& db, const std::string& when) {
    Result<CurrentStateText> current = current_state_text(db, "b");
    ASSERT_TRUE(current) << current.error() << " " << when;
    Result<Json> parsed = read_json(current->text);
    ASSERT_TRUE(parsed) << parsed.error() << " " << when;
    ASSERT_EQ(*parsed, model_) << when;
    Result<std::optional<Business>> business = get_business(db, "b");
    ASSERT_TRUE(business && business->has_value()) << when;
    Result<Json> row = read_json((*business)->state);
    ASSERT_TRUE(row) << row.error() << " " << when;
    ASSERT_EQ(*row, model_) << when;
  }

  std::string name_of(size_t client) const { return model_["clients"][client]["name"].get<std::string>(); }

  std::shared_ptr<Database> a_;
  std::shared_ptr<Database> b_;
  Json model_;
};

TEST_F(SharedFileTest, AFoldByTheOtherCopyIsNeverReadThroughTheTextKeptBefore) {
  // One client 4 bytes longer, another 4 bytes shorter: the folded text has
  // the size of the text before, with the client between them moved.
  commit(*a_, renamed({{0, name_of(0) + "++++"}}));
  commit(*b_, renamed({{2, name_of(2).substr(4)}}));
  bool fold_due = false;
  for (char letter = 'p'; !fold_due; ++letter) commit(*b_, renamed({{4, std::string(20, letter)}}), &fold_due);
  expect_reads_model(*a_, "before the fold");
  ASSERT_TRUE(fold_pending_changes(*b_, "b"));
  expect_reads_model(*a_, "after the other copy folded");
  commit(*a_, renamed({{1, "after"}}));
  ASSERT_TRUE(fold_pending_changes(*a_, "b", FoldWhen::any_pending));
  reopen(a_);
  reopen(b_);
  expect_reads_model(*a_, "after a restart");
  expect_reads_model(*b_, "after a restart");
}

TEST_F(SharedFileTest, TwoCopiesInterleavingAtRandomKeepEveryAcknowledgedChange) {
  std::mt19937 random(45);
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int step = 0; step < 400; ++step) {
    std::shared_ptr<Database>& db = below(2) == 0 ? a_ : b_;
    const std::string when = "step " + std::to_string(step);
    switch (below(10)) {
      case 0: {
        Json services = Json::array();
        for (int i = below(4); i > 0; --i) services.push_back(Json{{"id", std::string(below(30), 's')}});
        ASSERT_TRUE(store_catalog(*db, "b", "services", services)) << when;
        model_["services"] = services;
        break;
      }
      case 1:
        ASSERT_TRUE(fold_pending_changes(*db, "b", below(2) == 0 ? FoldWhen::due : FoldWhen::any_pending)) << when;
        break;
      case 2:
        reopen(db);
        break;
      case 3: {
        // A screen that read before the last write is refused, and nothing is stored.
        const ViewName read = view(*db);
        const ViewName stale{read.revision - 1, read.view};
        Result<CommittedChanges> refused =
            commit_state_changes(*db, "b", stale, *read_state_changes(renamed({{0, "stale"}})));
        ASSERT_FALSE(refused) << when;
        EXPECT_EQ(refused.error(), "The workspace changed while this action ran. Please try again.");
        break;
      }
      default: {
        // One client grows by as much as another shrinks, or one is renamed
        // to a name of the same size: the stored text keeps its size.
        const size_t longer = below(kClients);
        const size_t shorter = (longer + 1 + below(kClients - 1)) % kClients;
        const size_t by = std::min<size_t>(1 + below(6), name_of(shorter).size());
        if (below(3) == 0) {
          commit(*db, renamed({{longer, std::string(name_of(longer).size(), static_cast<char>('a' + below(26)))}}));
        } else {
          commit(*db, renamed({{longer, name_of(longer) + std::string(by, 'x')}, {shorter, name_of(shorter).substr(by)}}));
        }
        break;
      }
    }
    expect_reads_model(*(below(2) == 0 ? a_ : b_), when);
  }
  reopen(a_);
  reopen(b_);
  expect_reads_model(*a_, "after a restart");
  expect_reads_model(*b_, "after a restart");
}

// The sqlite3 shell writing the file while both copies have changes
// pending, the store's own tables of changes and revisions included: whatever
// it leaves is what both copies and a fresh one read, the
// owner is never kept out, and what either copy saves afterwards stays, the
// revision counted again after an earlier copy of the file was put back
// included.
TEST_F(SharedFileTest, AnOutsideWriteWhileChangesArePendingIsReadByBothCopiesAndLosesNothingAfter) {
  struct OutsideWrite {
    const char* name;
    // Writes the file from outside; gives the state it then holds.
    std::function<Json(const Json& before_changes, const Json& pending)> write;
  };
  const std::string earlier = (folder_ / "earlier.sqlite").string();
  const OutsideWrite writes[] = {
      {"insert or replace",
       [&](const Json& before_changes, const Json&) {
         // One client fewer: the pending changes no longer fit.
         Json replaced = before_changes;
         replaced["note"] = "replaced";
         replaced["clients"].erase(kClients - 1);
         shell("INSERT OR REPLACE INTO businesses(id,email,name,salt,hash,state) VALUES('b','b@shop.lk','Nimal','00',''," +
               sql_text(replaced) + ")");
         return replaced;
       }},
      {"update",
       [&](const Json& before_changes, const Json&) {
         Json updated = before_changes;
         updated["note"] = "updated";
         shell("UPDATE businesses SET state=" + sql_text(updated) + " WHERE id='b'");
         return updated;
       }},
      {"restore of an earlier copy",
       [&](const Json& before_changes, const Json&) {
         shell(".restore " + testing::shell_quoted(earlier));
         return before_changes;
       }},
      {"delete of the pending changes",
       [&](const Json& before_changes, const Json&) {
         shell("DELETE FROM workspace_changes");
         return before_changes;
       }},
      {"update of a pending change",
       [&](const Json& before_changes, const Json&) {
         // The second copy's change becomes the first's again.
         shell("UPDATE workspace_changes SET changes=(SELECT changes FROM workspace_changes ORDER BY id LIMIT 1) "
               "WHERE id=(SELECT max(id) FROM workspace_changes)");
         Json updated = before_changes;
         updated["clients"][0]["name"] = std::string(20, 'A');
         return updated;
       }},
      {"update of the revision's text generation",
       [&](const Json&, const Json& pending) {
         // The pending changes follow the text they were made on.
         shell("UPDATE workspace_revisions SET text_generation=text_generation+1");
         return pending;
       }},
      {"delete of the revision",
       [&](const Json&, const Json& pending) {
         shell("DELETE FROM workspace_revisions");
         return pending;
       }},
      {"drop of the revisions",
       [&](const Json&, const Json& pending) {
         shell("DROP TABLE workspace_revisions");
         return pending;
       }},
      {"rename of the revisions",
       [&](const Json&, const Json& pending) {
         shell("ALTER TABLE workspace_revisions RENAME TO revisions_aside");
         return pending;
       }},
      {"revision and generations that are not whole numbers",
       [&](const Json&, const Json& pending) {
         shell("UPDATE workspace_revisions SET revision='r'||revision,text_generation=0.5,state_generation=x'01'");
         return pending;
       }},
      {"insert or replace of the revision",
       [&](const Json&, const Json& pending) {
         // No write of the text left them pending on another one.
         shell("INSERT OR REPLACE INTO workspace_revisions "
               "SELECT business,revision,text_generation+1,state_generation FROM workspace_revisions");
         return pending;
       }},
  };
  for (const OutsideWrite& outside : writes) {
    SCOPED_TRACE(outside.name);
    ASSERT_TRUE(save_workspace_state(*a_, "b", write_json(model_)));
    const Json before_changes = model_;
    std::filesystem::remove(earlier);
    shell(".backup " + testing::shell_quoted(earlier));
    // Both copies have changes pending, and keep the state they committed.
    commit(*a_, renamed({{0, std::string(20, 'A')}}));
    commit(*b_, renamed({{1, std::string(20, 'B')}}));
    model_ = outside.write(before_changes, model_);
    expect_reads_model(*b_, "the second copy, after the outside write");
    std::shared_ptr<Database> fresh = open();
    ASSERT_TRUE(fresh);
    expect_reads_model(*fresh, "a fresh copy, after the outside write");

    // The second copy renames the client the first renamed before, to a name
    // as long: after a restore it lands on the revision the first's save had.
    // The first, which has read nothing since, then saves at the revision it
    // finds.
    commit(*b_, renamed({{0, std::string(20, 'b')}}));
    commit(*a_, renamed({{2, std::string(20, 'a')}}));
    expect_reads_model(*a_, "the first copy");
    // The first copy signs out, folding what is pending into the text.
    ASSERT_TRUE(fold_all_pending_changes(*a_));
    fresh = open();
    ASSERT_TRUE(fresh);
    expect_reads_model(*fresh, "a fresh copy");
    expect_reads_model(*b_, "the second copy");
  }
}

// The sqlite3 shell puts back a copy of the file from before the first copy's
// save, and another writer counts the revision on from there to the one that
// save was answered, for another state. The first copy then reads the
// workspace once, as another of its screens does, and is handed the other
// writer's state at that revision; its screen that read nothing since saves
// in the view it holds, built on its own earlier state: the save is refused
// as stale, and what the other writer stored stays.
TEST_F(SharedFileTest, ASaveInAViewHeldFromBeforeARestoreIsRefusedAndTheOtherWritersStateStays) {
  struct OtherWriter {
    const char* name;
    std::function<void()> write;
  };
  const OtherWriter writers[] = {
      {"the other copy's save", [this] { commit(*b_, Json{{"set", {{"billingNote", "paid in cash"}}}}); }},
      {"an outside update",
       [this] {
         model_["billingNote"] = "written by the shell";
         shell("UPDATE businesses SET state=" + sql_text(model_) + " WHERE id='b'");
       }},
  };
  const std::string earlier = (folder_ / "earlier.sqlite").string();
  const Json first_settings = {{"set", {{"settings", {{"name", "Acme"}}}}}};
  const Json second_settings = {{"set", {{"settings", {{"name", "Acme Cooling"}}}}}};
  for (const OtherWriter& other : writers) {
    SCOPED_TRACE(other.name);
    ASSERT_TRUE(save_workspace_state(*a_, "b", write_json(model_)));
    const ViewName read = view(*a_);
    std::filesystem::remove(earlier);
    shell(".backup " + testing::shell_quoted(earlier));
    const Json before_save = model_;

    Result<CommittedChanges> saved = commit_at(*a_, read, first_settings);
    ASSERT_TRUE(saved) << saved.error();
    const ViewName held_by_first = saved->name;
    shell(".restore " + testing::shell_quoted(earlier));
    model_ = before_save;
    other.write();
    ASSERT_EQ(shell("SELECT revision FROM workspace_revisions WHERE business='b'"),
              std::to_string(held_by_first.revision) + "\n");
    const ViewName read_again = view(*a_);
    ASSERT_EQ(read_again.revision, held_by_first.revision);

    Result<Json> settings = settings_at_revision(*a_, "b", held_by_first);
    ASSERT_FALSE(settings);
    EXPECT_EQ(settings.error(), "The workspace changed while this action ran. Please try again.");
    Result<CommittedChanges> refused = commit_at(*a_, held_by_first, second_settings);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "The workspace changed while this action ran. Please try again.");
    reopen(a_);
    reopen(b_);
    expect_reads_model(*a_, "after a restart");

    // The screen reads the workspace again and saves on what it finds.
    commit(*a_, second_settings);
    expect_reads_model(*b_, "the other copy, after the saves again");
  }
}

// Another tool that inserts the revision row whole names another state, even
// with the revision and the state generation the row had: a save in a view
// read before it is refused, and one in a view read after it is taken.
TEST_F(SharedFileTest, AnOutsideInsertOfTheRevisionRefusesASaveInAViewReadBeforeIt) {
  commit(*a_, renamed({{0, std::string(20, 'A')}}));
  const ViewName held = view(*a_);
  shell("INSERT OR REPLACE INTO workspace_revisions SELECT * FROM workspace_revisions");
  Result<CommittedChanges> refused = commit_at(*a_, held, renamed({{1, std::string(20, 'B')}}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "The workspace changed while this action ran. Please try again.");
  commit(*a_, renamed({{1, std::string(20, 'B')}}));
  expect_reads_model(*b_, "the other copy");
}

// A fold writes the same state into the text: a revision handed out before
// it, by either copy's fold, still takes a save.
TEST_F(SharedFileTest, AFoldByEitherCopyLeavesTheRevisionHandedOutGood) {
  Result<CommittedChanges> saved = commit_at(*a_, view(*a_), renamed({{0, std::string(20, 'f')}}));
  ASSERT_TRUE(saved) << saved.error();
  for (Database* folding : {b_.get(), a_.get()}) {
    ASSERT_TRUE(fold_pending_changes(*folding, "b", FoldWhen::any_pending));
    ASSERT_EQ(shell("SELECT COUNT(*) FROM workspace_changes"), "0\n");
    saved = commit_at(*a_, saved->name, renamed({{1, std::string(20, folding == a_.get() ? 'a' : 'b')}}));
    ASSERT_TRUE(saved) << saved.error();
  }
  reopen(a_);
  reopen(b_);
  expect_reads_model(*a_, "after a restart");
  expect_reads_model(*b_, "after a restart");
}

std::vector<LockedWrite> SharedFileTest::locked_writes() {
  return {
      {"commit of changes",
       [](Database& db) -> Status {
         Result<CommittedChanges> committed =
             commit_state_changes(db, "b", view(db), *read_state_changes(Json{{"set", {{"a", 1}}}}));
         return committed ? Status() : committed.failure();
       }},
      {"catalog save",
       [](Database& db) -> Status {
         Result<CommittedChanges> stored = store_catalog(db, "b", "services", Json::array({Json{{"id", "s"}}}));
         return stored ? Status() : stored.failure();
       }},
      {"fold", [](Database& db) { return fold_pending_changes(db, "b", FoldWhen::any_pending); }},
      {"whole state", [](Database& db) { return save_workspace_state(db, "b", R"({"a":2})"); }},
  };
}

TEST_F(SharedFileTest, AWriteThatMeetsTheOtherCopysWriteWaitsForIt) {
  for (const LockedWrite& write : locked_writes()) {
    commit(*a_, renamed({{0, "pending"}}));
    // The first copy's wait and its end both wake the test; a write that
    // gave up at once ends without waiting.
    std::atomic<bool> waited = false;
    std::atomic<bool> woken = false;
    struct Waiting {
      std::atomic<bool>* waited;
      std::atomic<bool>* woken;
    } waiting{&waited, &woken};
    sqlite3_busy_handler(
        a_->connection,
        [](void* data, int tries) {
          auto* waiting = static_cast<Waiting*>(data);
          waiting->waited->store(true);
          waiting->woken->store(true);
          waiting->woken->notify_all();
          sqlite3_sleep(1);
          return tries < 60'000 ? 1 : 0;
        },
        &waiting);
    std::unique_lock held(b_->lock);
    // Another column of the business: the revision stays where the first copy read it.
    ASSERT_TRUE(execute_batch(*b_, "BEGIN IMMEDIATE;UPDATE businesses SET name='Kamal' WHERE id='b';"));
    Status written;
    std::thread first([&] {
      written = write.write(*a_);
      woken.store(true);
      woken.notify_all();
    });
    woken.wait(false);
    Status released = execute_batch(*b_, "COMMIT");
    held.unlock();
    first.join();
    sqlite3_busy_timeout(a_->connection, kBusyTimeoutMillis);
    EXPECT_TRUE(released) << write.name;
    EXPECT_TRUE(waited) << write.name;
    EXPECT_TRUE(written) << write.name << ": " << (written ? "" : written.error());
  }
}

TEST_F(SharedFileTest, AWriteHeldOffPastTheWaitSaysTheDataFolderIsInUseAndStoresNothing) {
  std::vector<LockedWrite> writes = locked_writes();
  writes.push_back({"password check", [](Database& db) { return verify_master_password(db, "b", "guess"); }});
  writes.push_back({"sign-in", [](Database& db) -> Status {
                      Result<std::string> token = insert_session(db, "b");
                      return token ? Status() : token.failure();
                    }});
  writes.push_back({"sign-out", [](Database& db) { return delete_all_sessions(db); }});
  commit(*a_, renamed({{0, "pending"}}));
  ASSERT_TRUE(insert_session(*a_, "b"));
  const std::string everything =
      "SELECT * FROM businesses;SELECT * FROM workspace_revisions;SELECT * FROM workspace_changes;"
      "SELECT * FROM sessions;";
  const std::string before = shell(everything);
  {
    std::lock_guard held(b_->lock);
    ASSERT_TRUE(execute_batch(*b_, "BEGIN IMMEDIATE"));
    // The first copy's wait runs out at once, as it would after the busy timeout.
    sqlite3_busy_timeout(a_->connection, 0);
    for (const LockedWrite& write : writes) {
      Status written = write.write(*a_);
      ASSERT_FALSE(written) << write.name;
      EXPECT_EQ(written.error(), kDataFolderBusyMessage) << write.name;
    }
    ASSERT_TRUE(execute_batch(*b_, "ROLLBACK"));
  }
  EXPECT_EQ(shell(everything), before);
  sqlite3_busy_timeout(a_->connection, kBusyTimeoutMillis);
  expect_reads_model(*a_, "after the other copy let go");
}

}  // namespace
}  // namespace quorin

