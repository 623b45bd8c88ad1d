/*
 * Runs the automatic backup check on real files, with a clock the tests move by hand. The policy
 * file decides whether a copy is due, and each attempt writes its outcome back there, so one check
 * changes what the next one does. The first tests call maybe_run_automatic_backup with a made-up
 * state, while the later ones go through check_automatic_backup and automatic_backup_turn, which
 * take the state from the store. The read counter is shared by the whole program and must be set
 * to zero before a check whose reads are counted.
 */
#include <gtest/gtest.h>

#include "backup_fixture.h"
#include "backups/automatic_backup.h"
#include "backups/backup_policy.h"
#include "db/store.h"
#include "db/workspace_state.h"

namespace quorin::testing {
namespace {

using AutomaticBackupTest = BackupTest;

const Json kState = {{"schema", 1}, {"settings", {{"name", "Cool Air"}}}};
constexpr int64_t kSecondMillis = 1000;

// How often the checks asked for the state: only a due copy may read it.
int state_reads = 0;

// The count rises when the source is called, not when it is made, so a check that is handed a
// source and never uses it leaves the count at zero.
BackupStateSource state_source() {
  return [] {
    ++state_reads;
    return std::optional<Json>(kState);
  };
}

TEST_F(AutomaticBackupTest, TheRuleDecidesWhetherACopyIsDue) {
  struct Case {
    const char* name;
    Json policy;
    bool due;
  };
  const std::string run = "2026-03-01T08:05:09.120Z";
  // The checks run at 2026-03-01T08:05:09.120Z, and without a frequency in the policy the wait is
  // 24 hours. The time 13:35:09.120+05:30 is 08:05:09.120Z, exactly a day earlier. A failure holds
  // the next try back for 60 seconds, but an attempt time without an error does not. INT64_MAX
  // hours would overflow 64 bits when turned into milliseconds, and must come out as not due
  // instead of wrapping round.
  const Case cases[] = {
      {"never saved", Json::object(), true},
      {"a second short of 24 hours", {{"lastSavedAt", "2026-02-28T08:05:10.120Z"}}, false},
      {"a millisecond short of 24 hours", {{"lastSavedAt", "2026-02-28T08:05:09.121Z"}}, false},
      {"exactly 24 hours", {{"lastSavedAt", "2026-02-28T08:05:09.120Z"}}, true},
      {"24 hours in another offset", {{"lastSavedAt", "2026-02-28T13:35:09.120+05:30"}}, true},
      {"6 hours with frequency 6", {{"frequencyHours", 6}, {"lastSavedAt", "2026-03-01T02:05:09.120Z"}}, true},
      {"disabled", {{"enabled", false}}, false},
      {"unreadable last save", {{"lastSavedAt", "yesterday"}}, true},
      {"last save in the future", {{"lastSavedAt", "2026-03-05T00:00:00.000Z"}}, true},
      {"failed 30 seconds ago",
       {{"lastError", "No space left on device"}, {"lastAttemptAt", "2026-03-01T08:04:39.120Z"}}, false},
      {"failed 60 seconds ago",
       {{"lastError", "No space left on device"}, {"lastAttemptAt", "2026-03-01T08:04:09.120Z"}}, true},
      {"attempted recently without an error", {{"lastAttemptAt", "2026-03-01T08:05:00.000Z"}}, true},
      {"frequency beyond the time arithmetic",
       {{"frequencyHours", INT64_MAX}, {"lastSavedAt", "2026-03-01T08:00:00.000Z"}}, false},
  };
  for (const Case& c : cases) {
    // Copies of the case before are removed, so the count below is this case's alone.
    std::filesystem::remove_all(folder_ / "backups");
    write_policy(c.policy);
    state_reads = 0;
    EXPECT_EQ(maybe_run_automatic_backup(folder_, kBusinessId, state_source(), clock()), c.due) << c.name;
    EXPECT_EQ(state_reads, c.due ? 1 : 0) << c.name;
    EXPECT_EQ(copy_names().size(), c.due ? 1u : 0u) << c.name;
    if (c.due) EXPECT_EQ(load_backup_policy(folder_, kBusinessId)->last_saved_at, run) << c.name;
  }
}

TEST_F(AutomaticBackupTest, ACopyPostponesTheNextAndAFailureRetriesAfterAMinute) {
  EXPECT_TRUE(maybe_run_automatic_backup(folder_, kBusinessId, state_source(), clock()));
  now_ += 60 * kSecondMillis;
  EXPECT_FALSE(maybe_run_automatic_backup(folder_, kBusinessId, state_source(), clock()));

  // An empty file stands where the policy names a folder, so making the business's folder beneath
  // it fails.
  write_file(folder_ / "occupied", "");
  Json body = {{"enabled", true}, {"frequencyHours", 1}, {"keep", 5}, {"folder", (folder_ / "occupied").string()}};
  ASSERT_TRUE(update_backup_policy(folder_, kBusinessId, body).ok());
  // False means either that no copy was due or that a copy failed. The error and the attempt time
  // in the policy tell the two apart.
  EXPECT_FALSE(maybe_run_automatic_backup(folder_, kBusinessId, state_source(), clock()));
  EXPECT_EQ(load_backup_policy(folder_, kBusinessId)->last_error,
            "Unable to use the folder " + (folder_ / "occupied" / kBusinessId).string() + ": Not a directory");
  const std::string attempt = *load_backup_policy(folder_, kBusinessId)->last_attempt_at;
  now_ += 59 * kSecondMillis;
  EXPECT_FALSE(maybe_run_automatic_backup(folder_, kBusinessId, state_source(), clock()));
  EXPECT_EQ(load_backup_policy(folder_, kBusinessId)->last_attempt_at, attempt) << "no attempt within the minute";
  // One more second makes 60 since the failed attempt. The new try fails too, so only the changed
  // attempt time shows it.
  now_ += kSecondMillis;
  EXPECT_FALSE(maybe_run_automatic_backup(folder_, kBusinessId, state_source(), clock()));
  EXPECT_NE(load_backup_policy(folder_, kBusinessId)->last_attempt_at, attempt) << "tried again";
}

TEST_F(AutomaticBackupTest, ADamagedPolicyOrABadIdIsSilentlyNotDue) {
  write_file(policy_file(), "[]");
  EXPECT_FALSE(maybe_run_automatic_backup(folder_, kBusinessId, state_source(), clock()));
  EXPECT_FALSE(maybe_run_automatic_backup(folder_, "not-a-business", state_source(), clock()));
  EXPECT_TRUE(copy_names().empty());
}

TEST_F(StoredBusinessTest, TheCheckAfterACommitCopiesTheStateJustStored) {
  Json committed = {{"schema", 1}, {"settings", {{"name", "Cool Air Services"}}}};
  ASSERT_TRUE(save_workspace_state(*db_, kBusinessId, write_json(committed)).ok());
  check_automatic_backup(*db_, folder_, kBusinessId, clock());
  ASSERT_EQ(copy_names().size(), 1u);
  Json copy = Json::parse(read_file(default_folder() / copy_names()[0]));
  EXPECT_EQ(copy["state"], committed);
  EXPECT_EQ(copy["reason"], "automatic");
}

TEST_F(StoredBusinessTest, TheCheckIgnoresAMissingBusinessAndAStateThatIsNotJson) {
  check_automatic_backup(*db_, folder_, kOtherBusinessId, clock());
  ASSERT_TRUE(save_workspace_state(*db_, kBusinessId, "{not json").ok());
  check_automatic_backup(*db_, folder_, kBusinessId, clock());
  EXPECT_TRUE(copy_names().empty());
}

// The scheduler's callback captures signed_in by reference, so setting it between the turns is
// what the second turn sees. The first turn asks, gets no business and copies nothing.
TEST_F(StoredBusinessTest, AThreadTurnBacksUpOnlyASignedInBusiness) {
  int asked = 0;
  std::optional<std::string> signed_in;
  BackupScheduler scheduler{db_, folder_, [&] {
                              ++asked;
                              return signed_in;
                            },
                            clock()};
  automatic_backup_turn(scheduler);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(copy_names().empty());
  signed_in = kBusinessId;
  automatic_backup_turn(scheduler);
  EXPECT_EQ(copy_names().size(), 1u);
}

}  // namespace
}  // namespace quorin::testing
