#pragma once
// The installation's local store: one SQLite file, "quorin.sqlite", in the data
// folder, reached through one connection behind one lock.
//
// Every storage operation of the store takes the lock for its whole run. When
// an operation ends abnormally (an exception escapes it) while it holds the
// lock, the lock is marked poisoned for good: every later operation fails with
// "Database lock poisoned" without touching the connection.

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/result.h"
#include "base/state_outline.h"

namespace quorin {

inline constexpr const char* kDatabaseFileName = "quorin.sqlite";
inline constexpr const char* kPoisonedLockMessage = "Database lock poisoned";
// How long the engine waits for a file locked by another connection.
inline constexpr int kBusyTimeoutMillis = 5000;
// What the owner is told when another connection held the file past that
// wait: whatever was asked is not done, and nothing of it is stored.
inline constexpr const char* kDataFolderBusyMessage =
    "Another copy of QUORIN KVT or another program is using the data folder. Please try again.";
// The oldest engine that has every feature the store uses.
inline constexpr int kMinimumSqliteVersion = 3035000;

// The last workspace state the store read or committed, with the revision
// and the generations of text and state it had then: a commit of changes
// starts from it while all three are still the stored ones. The revision
// alone is not enough: a fold, by this connection or another, writes a new
// text at the same revision, and another tool may put back an earlier copy of
// the file, whose revisions another writer then counts again.
struct CachedWorkspaceText {
  std::string business;
  int64_t revision = 0;
  int64_t generation = 0;
  int64_t state_generation = 0;
  OutlinedState state;
  // False when the Workspace's empty collections were added to the stored
  // state to give this one: a catalog save then starts from the stored text.
  bool as_stored = true;
  // The first pending change (its row id) that did not apply to the state,
  // when one did not: the state holds the changes before it only.
  std::optional<int64_t> changes_left_out_from;
};

// A view of a business's state this process handed its interface, by the
// name the interface holds it under (db/handed_views.h), with the
// generation the state had then. A save naming it is taken only while the
// store holds that state: a revision alone may come back for another state,
// once another tool has put an earlier copy of the file in place and another
// writer counts on from there.
struct HandedView {
  std::string business;
  int64_t revision = 0;
  std::string view;
  int64_t state_generation = 0;
};

// How many views handed out are remembered, the latest kept. The interface
// holds the last one it was given; the others cover answers that cross on
// their way to it.
inline constexpr size_t kHandedViewsKept = 16;

struct Database;

// The step that makes sure the file is in the store's layout before an
// operation uses it; the store's opener names it (db/store.h). It runs
// holding the lock, outside any transaction.
using LayoutCheck = Status (*)(Database& db);

struct Database {
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // The folder that holds the database file and the older catalog files.
  std::filesystem::path data_folder;
  // Source of the current time for session expiry and password lockout.
  Clock clock;

  std::mutex lock;
  // Set when an operation ended abnormally while holding the lock; never cleared.
  bool poisoned = false;
  // Used only while the lock is held.
  sqlite3* connection = nullptr;
  // Prepared statements kept for the readers that run on every request.
  std::map<std::string, sqlite3_stmt*> statement_cache;
  // Used only while the lock is held; one business at a time.
  std::optional<CachedWorkspaceText> workspace_text;
  // Used only while the lock is held; the latest last, at most
  // kHandedViewsKept, one per business, revision and view. Forgotten,
  // with the kept text, whenever the file's schema moves (db/layout.h).
  std::vector<HandedView> handed_views;
  // Run before every operation, and again by a transaction that finds the
  // file's schema moved since the last check (db/statement.h).
  LayoutCheck check_layout = nullptr;
  // The file's schema version when its layout was last checked (db/layout.h);
  // used only while the lock is held.
  std::optional<int64_t> layout_schema_version;
  // A state of this many bytes or more takes a commit of changes as a pending
  // change instead of being written whole (db/state_log.h), up to this many
  // pending changes. Applying one to the held pieces costs well under a
  // millisecond, so a state read cold pays little for many.
  size_t pending_changes_from_bytes = size_t{1} << 20;
  int64_t max_pending_changes = 1024;
};

// Prepares the data folder (prepare_data_folder, db/store.h) and opens (or
// creates) the database file in it in WAL mode with a busy timeout of 5000 ms,
// reading nothing of the file yet: every operation on it then runs
// `check_layout` first. Fails with the
// message of prepare_data_folder or the database engine, and with a message
// of its own when the SQLite library is older than 3.35. The store's own
// opener (db/store.h) is the one caller.
Result<std::shared_ptr<Database>> open_database_file(std::filesystem::path data_folder, Clock clock,
                                                     LayoutCheck check_layout);

// The engine's own message for the last failure on a connection, except for
// a file that another connection kept locked past the busy timeout, which
// gives kDataFolderBusyMessage.
std::string db_error_text(sqlite3* connection);

// Runs a batch of statements without parameters, stopping at the first failure.
Status execute_batch(Database& db, const std::string& sql);

}  // namespace quorin
