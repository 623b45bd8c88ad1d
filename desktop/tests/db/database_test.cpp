/*
 * Checks what opening the store does to the disk and its tables: folders and tables it creates,
 * modes it sets, older layouts it upgrades, and refusals it words for the user. A case first puts
 * the folder in some state, often from an SQL fixture, because the open acts on what it finds
 * there. The result is then read mostly from outside, with shell queries and stat, so it does not
 * rest on the handle under test. The last case turns to the lock that store operations share.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

#include "db/accounts.h"
#include "db/statement.h"
#include "db/store.h"
#include "store_fixture.h"
#include "support/immutable_file.h"
#include "support/small_disk.h"

namespace quorin {
namespace {

using testing::StoreTest;

class DatabaseOpenTest : public StoreTest {};

// Includes the SQL text of each table, so a table dropped and made again with other wording shows
// up even when the names stay the same.
const char* const kSchemaQuery = "SELECT name, sql FROM sqlite_master ORDER BY name";

TEST_F(DatabaseOpenTest, CreatesMissingFolderWithItsTablesInWalMode) {
  // Two levels are missing here, so creating only the last folder would fail.
  folder_ = folder_ / "nested" / "data";
  ASSERT_TRUE(open());
  EXPECT_TRUE(std::filesystem::exists(database_file()));
  EXPECT_EQ(shell("PRAGMA journal_mode"), "wal\n");
  // The whole list is compared, so a table added to the schema has to be added here too, in name
  // order.
  EXPECT_EQ(shell("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"),
            "businesses\ngoogle_company_setup\nowner_avatars\nsessions\nworkspace_changes\n"
            "workspace_changes_kept_aside\nworkspace_revisions\n");
  EXPECT_EQ(shell("SELECT group_concat(name) FROM pragma_table_info('businesses')"),
            "id,email,name,salt,hash,state,failed,locked,guide_seen,master_password_set\n");
  EXPECT_EQ(shell("SELECT group_concat(name) FROM pragma_table_info('sessions')"), "token,business,expires\n");
  EXPECT_EQ(shell("SELECT sql FROM sqlite_master WHERE name='owner_avatars'"),
            "CREATE TABLE owner_avatars(business TEXT PRIMARY KEY,image TEXT NOT NULL)\n");
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so a
// result compares directly with 0600. If stat fails, the zeroed struct gives 0 besides the
// recorded failure.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST_F(DatabaseOpenTest, ANewDataFolderAndItsStoreArePrivate) {
  // Under mask 022 default modes would come out as 0755 for folders and 0644 for files, so the
  // 0700 and 0600 expected below can only come from the open asking for them.
  const mode_t old_mask = ::umask(022);
  folder_ = folder_ / "new" / "data";
  auto db = open();  // held open, so that the journal files stay
  ASSERT_TRUE(db);
  // A write from a second connection makes sure the log and shared memory files exist before their
  // modes are read.
  shell("CREATE TABLE IF NOT EXISTS probe(x); INSERT INTO probe VALUES (1);");
  ::umask(old_mask);
  EXPECT_EQ(mode_of(folder_), 0700u);
  EXPECT_EQ(mode_of(folder_.parent_path()), 0700u) << "missing ancestors are made private too";
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::filesystem::path file = database_file().string() + suffix;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(mode_of(file), 0600u) << file;
  }
}

TEST_F(DatabaseOpenTest, AStoreReadableByOthersIsMadePrivateInAFolderThatKeepsItsMode) {
  auto first = open();  // held open, so that the journal files stay
  ASSERT_TRUE(first);
  shell("CREATE TABLE IF NOT EXISTS probe(x); INSERT INTO probe VALUES (1);");
  ::chmod(folder_.c_str(), 0755);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::filesystem::path file = database_file().string() + suffix;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    ::chmod(file.c_str(), 0644);
  }
  // A file that is not the store's own shows that the open tightens only the database and its
  // journal files, not everything in the folder.
  const std::filesystem::path neighbour = folder_ / "notes.txt";
  std::ofstream(neighbour) << "the user's own file";
  ::chmod(neighbour.c_str(), 0644);
  auto second = open();
  ASSERT_TRUE(second);
  // An existing folder keeps its 0755, unlike a folder the open creates itself, which gets 0700.
  EXPECT_EQ(mode_of(folder_), 0755u);
  EXPECT_EQ(mode_of(neighbour), 0644u);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    EXPECT_EQ(mode_of(database_file().string() + suffix), 0600u) << suffix;
  }
}

TEST_F(DatabaseOpenTest, SecondOpenChangesNoTable) {
  ASSERT_TRUE(open());
  const std::string before = shell(kSchemaQuery);
  ASSERT_TRUE(open());
  EXPECT_EQ(shell(kSchemaQuery), before);
}

TEST_F(DatabaseOpenTest, FileThatIsNotADatabaseFailsWithTheEnginesMessage) {
  // The content must not be empty: SQLite takes an empty file for a new database and would open it
  // without complaint.
  std::ofstream(database_file()) << std::string(4096, 'x');
  // Called directly rather than through the fixture's open(), because the error text is what is
  // being checked.
  Result<std::shared_ptr<Database>> db = open_database(folder_, clock());
  ASSERT_FALSE(db);
  EXPECT_EQ(db.error(), "file is not a database");
}

enum class Refusal {
  FolderCannotBeMade,
  StoreIsAFolder,
  ReadOnlyDisk,
  ImmutableStore,
  ImmutableLog,
  ImmutableSharedMemory
};

// The name becomes the end of the test's name, so it may hold only letters, digits and
// underscores. The reason is the text expected between the parentheses of the message.
struct UnwritableCase {
  const char* name;
  Refusal refusal;
  const char* reason;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const UnwritableCase& unwritable, std::ostream* out) { *out << unwritable.name; }

class UnwritableDataFolderTest : public StoreTest, public ::testing::WithParamInterface<UnwritableCase> {
 protected:
  // Gives the data folder, with a store of the current layout closed in it,
  // after keeping it, or one of its files, from taking writes; sets
  // `why_not_` when this machine cannot.
  std::filesystem::path refuse_writes(Refusal refusal) {
    switch (refusal) {
      case Refusal::FolderCannotBeMade:
        std::ofstream(folder_ / "occupied") << "a file, not a folder";
        return folder_ / "occupied" / "data";
      case Refusal::StoreIsAFolder:
        std::filesystem::create_directories(database_file());
        return folder_;
      case Refusal::ReadOnlyDisk:
        folder_ = folder_ / "disk";
        disk_ = std::make_unique<testing::SmallDisk>(folder_, 1 << 20);
        why_not_ = disk_->why_not();
        // The store has to be created while the disk still takes writes, and closed again before
        // the remount, since Linux refuses to make a disk read-only while a file on it is open for
        // writing.
        if (disk_->mounted()) {
          open();
          if (!disk_->remount_read_only()) why_not_ = "the disk cannot be made read-only here";
        }
        return folder_;
      case Refusal::ImmutableStore: return closed_store_with_immutable("");
      case Refusal::ImmutableLog: return closed_store_with_immutable("-wal");
      case Refusal::ImmutableSharedMemory: return closed_store_with_immutable("-shm");
    }
    return folder_;
  }

  // A journal file is made empty first, as SQLite leaves one it cannot remove.
  std::filesystem::path closed_store_with_immutable(const char* suffix) {
    open();
    const std::filesystem::path file = database_file().string() + suffix;
    // Closing the last connection normally removes the journal files, so without this there would
    // be nothing to mark immutable.
    if (!std::filesystem::exists(file)) std::ofstream{file};
    immutable_ = std::make_unique<testing::ImmutableFile>(file);
    why_not_ = immutable_->why_not();
    return folder_;
  }

  // These are members, not locals of refuse_writes, so that the refusal still holds when the test
  // body opens the folder.
  std::unique_ptr<testing::SmallDisk> disk_;
  std::unique_ptr<testing::ImmutableFile> immutable_;
  // Empty means the refusal is in place; otherwise it holds the reason the test gives for
  // skipping.
  std::string why_not_;
};

TEST_P(UnwritableDataFolderTest, TheOpenNamesTheDataFolderThatCannotBeWritten) {
  const std::filesystem::path data_folder = refuse_writes(GetParam().refusal);
  // Must come before the open: where the refusal could not be set up, the open could succeed and
  // the test would fail for the wrong reason.
  if (!why_not_.empty()) GTEST_SKIP() << why_not_;
  Result<std::shared_ptr<Database>> db = open_database(data_folder, clock());
  ASSERT_FALSE(db);
  // The message names the data folder even when a single file in it is the cause; a locked log
  // gives "(Operation not permitted)" after the folder's path.
  EXPECT_EQ(db.error(), "The data folder " + data_folder.string() + " cannot be written (" + GetParam().reason +
                            "). Make it writable for your account, then start QUORIN KVT again.");
}

// The reasons are the system's own error texts, except for the store that is a folder, where the
// message names the file instead.
INSTANTIATE_TEST_SUITE_P(
    Refusals, UnwritableDataFolderTest,
    ::testing::Values(UnwritableCase{"folder_that_cannot_be_made", Refusal::FolderCannotBeMade, "Not a directory"},
                      UnwritableCase{"store_that_is_a_folder", Refusal::StoreIsAFolder, "quorin.sqlite is a folder"},
                      UnwritableCase{"read_only_disk", Refusal::ReadOnlyDisk, "Read-only file system"},
                      UnwritableCase{"read_only_store", Refusal::ImmutableStore, "Operation not permitted"},
                      UnwritableCase{"read_only_log", Refusal::ImmutableLog, "Operation not permitted"},
                      UnwritableCase{"read_only_shared_memory", Refusal::ImmutableSharedMemory,
                                     "Operation not permitted"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

TEST_F(DatabaseOpenTest, OlderBusinessesGainTheFlagsAndGoogleAccountsStillNeedAPassword) {
  build_from_fixture("legacy_businesses.sql");
  ASSERT_TRUE(open());
  // Columns are split by a bar. Both rows end with guide_seen 1 but differ in master_password_set,
  // 1 and 0, so one default for the whole column would not pass.
  EXPECT_EQ(shell("SELECT id, guide_seen, master_password_set FROM businesses ORDER BY id"),
            "11111111-1111-4111-8111-111111111111|1|1\n"
            "22222222-2222-4222-8222-222222222222|1|0\n");
  EXPECT_EQ(shell("SELECT count(*) FROM sqlite_master WHERE name IN ('owner_avatars','sessions')"), "2\n");
}

// Empty expected_rows means that no session survives the rebuild, as for the table without tokens;
// "t1||1000" is a session kept with no business.
struct SessionsRepairCase {
  const char* fixture;
  const char* expected_rows;  // token|business|expires, ordered by token
};

void PrintTo(const SessionsRepairCase& repair, std::ostream* out) { *out << repair.fixture; }

class SessionsRepairTest : public StoreTest, public ::testing::WithParamInterface<SessionsRepairCase> {};

TEST_P(SessionsRepairTest, RebuildsWithExactlyTheThreeColumns) {
  build_from_fixture(GetParam().fixture);
  ASSERT_TRUE(open());
  EXPECT_EQ(shell("SELECT group_concat(name) FROM pragma_table_info('sessions')"), "token,business,expires\n");
  EXPECT_EQ(shell("SELECT token, business, expires FROM sessions ORDER BY token"), GetParam().expected_rows);
  // The rebuild's working table must be gone afterwards, whichever layout it started from.
  EXPECT_EQ(shell("SELECT count(*) FROM sqlite_master WHERE name='sessions_fix'"), "0\n");
}

// The test clock reads 1,790,000,000,000; twelve hours on is 1,790,043,200,000.
INSTANTIATE_TEST_SUITE_P(
    OlderLayouts, SessionsRepairTest,
    ::testing::Values(SessionsRepairCase{"sessions_extra_column.sql", "t1|b1|1000\nt2|b2|2000\n"},
                      SessionsRepairCase{"sessions_without_expires.sql", "t1|b1|1790043200000\nt2|b2|1790043200000\n"},
                      SessionsRepairCase{"sessions_without_business.sql", "t1||1000\nt2||2000\n"},
                      SessionsRepairCase{"sessions_without_token.sql", ""},
                      SessionsRepairCase{"sessions_repeated_token.sql", "t1|first|1000\n"}),
    [](const ::testing::TestParamInfo<SessionsRepairCase>& info) {
      // Test names cannot hold a dot, so "sessions_extra_column.sql" is cut to
      // "sessions_extra_column".
      const std::string fixture = info.param.fixture;
      return fixture.substr(0, fixture.find('.'));
    });

TEST_F(DatabaseOpenTest, SessionsWithTheThreeColumnsInAnyOrderAreNotRebuilt) {
  build_from_fixture("sessions_reordered.sql");
  // Taken before the open, since the stored SQL keeps the original column order and a rebuild
  // would replace that text.
  const std::string before = shell("SELECT sql FROM sqlite_master WHERE name='sessions'");
  ASSERT_TRUE(open());
  EXPECT_EQ(shell("SELECT sql FROM sqlite_master WHERE name='sessions'"), before);
  EXPECT_EQ(shell("SELECT token, business, expires FROM sessions"), "t1|b1|1000\n");
}

TEST_F(DatabaseOpenTest, FailedSessionsRepairLeavesTheOldTableWhole) {
  build_from_fixture("sessions_repair_blocked.sql");
  // A repair that fails does not fail the open. The extra device column and its value are still
  // there afterwards, so the repair is applied entirely or not at all.
  ASSERT_TRUE(open());
  EXPECT_EQ(shell("SELECT group_concat(name) FROM pragma_table_info('sessions')"), "token,business,expires,device\n");
  EXPECT_EQ(shell("SELECT token, business, expires, device FROM sessions"), "t1|b1|1000|laptop\n");
  EXPECT_EQ(shell("SELECT count(*) FROM sqlite_master WHERE name='sessions_fix'"), "0\n");
}

TEST_F(DatabaseOpenTest, AbandonedOperationPoisonsTheLockForGood) {
  std::shared_ptr<Database> db = open();
  ASSERT_TRUE(db);
  // The return type is spelled out because a lambda that only throws would otherwise be deduced to
  // return void.
  auto abandoned = [](Database&) -> Status { throw std::runtime_error("abandoned midway"); };
  EXPECT_THROW((void)with_lock(*db, abandoned), std::runtime_error);

  // The exception reached the caller, yet the same handle now refuses both a read and a write with
  // the lock's message.
  Result<std::optional<Business>> read = get_business(*db, "any");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "Database lock poisoned");
  Status written = set_owner_avatar(*db, "any", "data:image/png;base64,AA==");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "Database lock poisoned");
  // Counted through the shell, as the poisoned handle can no longer answer; zero shows the refused
  // write stored nothing.
  EXPECT_EQ(shell("SELECT count(*) FROM owner_avatars"), "0\n");
}

}  // namespace
}  // namespace quorin
