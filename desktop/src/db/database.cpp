#include "db/database.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/private_folders.h"
#include "db/maintenance.h"
#include "db/sessions.h"
#include "db/statement.h"

namespace quorin {

namespace {

const std::string kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA busy_timeout=" + std::to_string(kBusyTimeoutMillis) + ";"
    "CREATE TABLE IF NOT EXISTS businesses(id TEXT PRIMARY KEY,email TEXT UNIQUE,name TEXT,salt TEXT,hash TEXT,"
    "state TEXT,failed INTEGER DEFAULT 0,locked INTEGER DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS sessions(token TEXT PRIMARY KEY,business TEXT,expires INTEGER);"
    "CREATE TABLE IF NOT EXISTS google_company_setup(business TEXT PRIMARY KEY,completed INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS owner_avatars(business TEXT PRIMARY KEY,image TEXT NOT NULL);"
    // Each business's state revision, counted by the store itself so that no
    // writer of the state can forget it, with the generations of its text and
    // of its state (kWorkspaceTriggers). It lives outside `businesses`: any
    // update of that row rewrites its whole multi-megabyte state. A deleted
    // business keeps its count, so an id seen again never repeats a revision.
    "CREATE TABLE IF NOT EXISTS workspace_revisions(business TEXT PRIMARY KEY,revision INTEGER NOT NULL);"
    // Changes committed since the state was last written whole, in order,
    // each with the generation of the text it was made on. Each row's size
    // comes before its text, so that summing the sizes reads no text.
    "CREATE TABLE IF NOT EXISTS workspace_changes(id INTEGER PRIMARY KEY,business TEXT NOT NULL,"
    "bytes INTEGER NOT NULL,changes TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS workspace_changes_of_business ON workspace_changes(business,id);"
    // Businesses stored before the count existed start at 1.
    "INSERT OR IGNORE INTO workspace_revisions(business,revision) SELECT id,1 FROM businesses WHERE id IS NOT NULL;";

// Columns added to the tables above since they were first made, with their
// definitions.
struct AddedColumn {
  const char* table;
  const char* name;
  const char* definition;
};
constexpr AddedColumn kWorkspaceColumns[] = {
    {"workspace_revisions", "text_generation", "INTEGER NOT NULL DEFAULT 0"},
    {"workspace_revisions", "state_generation", "INTEGER NOT NULL DEFAULT 0"},
    {"workspace_changes", "text_generation", "INTEGER"},
};

// The triggers that keep each business's revision, generations and pending
// changes, whoever writes the file, in the form the file keeps them. Both
// generations are random values, so that one never comes back once moved on,
// even when another tool puts an earlier copy of the file in place:
// - the text generation moves with every write of the `state` text, a fold's
//   too, which keeps the revision: the kept text of a connection tells by it
//   whether it is still the stored text;
// - the state generation moves with every write of the state, its text or a
//   pending change: what a connection keeps of the state is used again only
//   while it is the stored one, and a revision handed to the interface names
//   the state of one generation (db/handed_revisions.h). A fold writes the
//   same state into the text and puts both the revision and the state
//   generation back.
// A row written whole (an outside INSERT OR REPLACE included) or removed
// takes its pending changes with it; a pending change records the text it
// was made on when its writer does not say.
struct StoreTrigger {
  const char* name;
  const char* sql;
};
constexpr StoreTrigger kWorkspaceTriggers[] = {
    {"workspace_revision_on_insert",
     "CREATE TRIGGER workspace_revision_on_insert AFTER INSERT ON businesses BEGIN "
     "INSERT INTO workspace_revisions(business,revision,text_generation,state_generation) "
     "VALUES(NEW.id,1,random(),random()) ON CONFLICT(business) DO UPDATE SET "
     "revision=revision+1,text_generation=random(),state_generation=random(); END"},
    {"workspace_revision_on_state",
     "CREATE TRIGGER workspace_revision_on_state AFTER UPDATE OF state ON businesses BEGIN "
     "INSERT INTO workspace_revisions(business,revision,text_generation,state_generation) "
     "VALUES(NEW.id,1,random(),random()) ON CONFLICT(business) DO UPDATE SET "
     "revision=revision+1,text_generation=random(),state_generation=random(); END"},
    {"workspace_revision_on_change",
     "CREATE TRIGGER workspace_revision_on_change AFTER INSERT ON workspace_changes BEGIN "
     "UPDATE workspace_changes SET text_generation=COALESCE((SELECT text_generation FROM workspace_revisions "
     "WHERE business=NEW.business),0) WHERE id=NEW.id AND text_generation IS NULL;"
     "INSERT INTO workspace_revisions(business,revision,text_generation,state_generation) "
     "VALUES(NEW.business,1,0,random()) ON CONFLICT(business) DO UPDATE SET "
     "revision=revision+1,state_generation=random(); END"},
    {"workspace_changes_held_by_state",
     "CREATE TRIGGER workspace_changes_held_by_state AFTER UPDATE OF state ON businesses BEGIN "
     "DELETE FROM workspace_changes WHERE business=NEW.id; END"},
    {"workspace_changes_held_by_new_row",
     "CREATE TRIGGER workspace_changes_held_by_new_row AFTER INSERT ON businesses BEGIN "
     "DELETE FROM workspace_changes WHERE business=NEW.id; END"},
    {"workspace_changes_gone_with_business",
     "CREATE TRIGGER workspace_changes_gone_with_business AFTER DELETE ON businesses BEGIN "
     "DELETE FROM workspace_changes WHERE business=OLD.id; END"},
};

// Triggers of earlier layouts whose work the ones above now do.
constexpr const char* kRetiredTriggers[] = {"workspace_text_generation_on_insert",
                                            "workspace_text_generation_on_state"};

bool has_column(const std::vector<std::string>& columns, const char* name) {
  return std::find(columns.begin(), columns.end(), name) != columns.end();
}

Status check_engine_version() {
  if (sqlite3_libversion_number() >= kMinimumSqliteVersion) return {};
  return fail(std::string("QUORIN KVT needs SQLite 3.35 or later; this computer has SQLite ") + sqlite3_libversion() +
              ".");
}

// Rebuilds `sessions` with exactly the columns token, business and expires,
// keeping what the old table holds. It runs in one transaction: a failure
// leaves the old table as it was, and the next open tries again.
Status repair_sessions_table(Database& db) {
  Result<std::vector<std::string>> columns = table_columns(db, "sessions");
  if (!columns) return columns.failure();
  const bool has_token = has_column(*columns, "token");
  const bool has_business = has_column(*columns, "business");
  const bool has_expires = has_column(*columns, "expires");
  if (columns->size() == 3 && has_token && has_business && has_expires) return {};

  std::string batch =
      "BEGIN IMMEDIATE;"
      "DROP TABLE IF EXISTS sessions_fix;"
      "CREATE TABLE sessions_fix(token TEXT PRIMARY KEY,business TEXT,expires INTEGER);";
  if (has_token) {
    const std::string expires = has_expires ? "expires" : std::to_string(db.clock() + kSessionLifetimeMillis);
    batch += "INSERT OR IGNORE INTO sessions_fix(token,business,expires) SELECT token," +
             std::string(has_business ? "business" : "''") + "," + expires + " FROM sessions;";
  }
  batch += "DROP TABLE sessions;ALTER TABLE sessions_fix RENAME TO sessions;COMMIT;";
  if (!execute_batch(db, batch)) sqlite3_exec(db.connection, "ROLLBACK", nullptr, nullptr, nullptr);
  return {};
}

// The SQL the file keeps for a trigger; empty when it has none of that name.
Result<std::string> stored_trigger(Database& db, const char* name) {
  Result<Statement> query = Statement::prepare(db, "SELECT sql FROM sqlite_master WHERE type='trigger' AND name=?");
  if (!query) return query.failure();
  Result<bool> row = query->bind(1, std::string_view(name)).step();
  if (!row) return row.failure();
  if (!*row) return std::string();
  Result<std::optional<std::string>> sql = query->optional_text(0);
  if (!sql) return sql.failure();
  return sql->value_or(std::string());
}

// Brings the columns and triggers that keep the revisions, generations and
// pending changes to this layout, in one write transaction: another copy of
// the program opening the same file at once finds them done. Pending changes
// stored before they recorded their text were made on the stored one.
Status bring_workspace_tracking_up_to_date(Database& db) {
  Result<Transaction> transaction = Transaction::begin_write(db);
  if (!transaction) return transaction.failure();
  for (const AddedColumn& column : kWorkspaceColumns) {
    Result<std::vector<std::string>> columns = table_columns(db, column.table);
    if (!columns) return columns.failure();
    if (has_column(*columns, column.name)) continue;
    Status added = execute_batch(db, std::string("ALTER TABLE ") + column.table + " ADD COLUMN " + column.name + " " +
                                         column.definition);
    if (!added) return added;
  }
  Status stamped = execute_batch(
      db,
      "UPDATE workspace_changes SET text_generation=COALESCE((SELECT text_generation FROM workspace_revisions "
      "WHERE business=workspace_changes.business),0) WHERE text_generation IS NULL");
  if (!stamped) return stamped;
  for (const char* retired : kRetiredTriggers) {
    Status dropped = execute_batch(db, std::string("DROP TRIGGER IF EXISTS ") + retired);
    if (!dropped) return dropped;
  }
  for (const StoreTrigger& trigger : kWorkspaceTriggers) {
    Result<std::string> stored = stored_trigger(db, trigger.name);
    if (!stored) return stored.failure();
    if (*stored == trigger.sql) continue;
    Status replaced = execute_batch(db, std::string("DROP TRIGGER IF EXISTS ") + trigger.name + ";" + trigger.sql);
    if (!replaced) return replaced;
  }
  return transaction->commit();
}

Status migrate_businesses_table(Database& db) {
  Result<std::vector<std::string>> columns = table_columns(db, "businesses");
  if (!columns) return columns.failure();
  if (!has_column(*columns, "guide_seen")) {
    Status added = execute_batch(db, "ALTER TABLE businesses ADD COLUMN guide_seen INTEGER NOT NULL DEFAULT 1");
    if (!added) return added;
  }
  if (!has_column(*columns, "master_password_set")) {
    Status added =
        execute_batch(db, "ALTER TABLE businesses ADD COLUMN master_password_set INTEGER NOT NULL DEFAULT 1");
    if (!added) return added;
    // Accounts made through Google sign-in have yet to choose a master
    // password; a failure here leaves them counted as set, as before.
    (void)execute_batch(
        db, "UPDATE businesses SET master_password_set=0 WHERE id IN (SELECT business FROM google_company_setup)");
  }
  return {};
}

// The store is created 0600, before SQLite makes it with the default mode, and
// a store found readable by others is made private; its journal files take the
// store's mode when SQLite creates them.
Status create_private_store_files(const std::string& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
  } else if (errno != EEXIST) {
    return fail(std::strerror(errno));
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    if (Status made = make_file_private(file + suffix); !made) return made;
  }
  return {};
}

}  // namespace

Database::~Database() {
  for (auto& [sql, statement] : statement_cache) sqlite3_finalize(statement);
  if (connection != nullptr) sqlite3_close(connection);
}

Result<std::shared_ptr<Database>> open_database(std::filesystem::path data_folder, Clock clock) {
  if (Status created = create_private_folders(data_folder); !created) return created.failure();
  std::error_code error;
  Status engine = check_engine_version();
  if (!engine) return engine.failure();

  auto db = std::make_shared<Database>();
  // An absolute path never reads as a "file:" URI.
  db->data_folder = std::filesystem::absolute(data_folder, error);
  if (error) return fail(error.message());
  db->clock = std::move(clock);

  const std::string file = (db->data_folder / kDatabaseFileName).string();
  if (Status made = create_private_store_files(file); !made) return made.failure();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db->connection, flags, nullptr) != SQLITE_OK) {
    return fail(db_error_text(db->connection));
  }
  Status schema = execute_batch(*db, kSchema);
  if (!schema) return schema.failure();
  Status tracking = bring_workspace_tracking_up_to_date(*db);
  if (!tracking) return tracking.failure();
  Status repaired = repair_sessions_table(*db);
  if (!repaired) return repaired.failure();
  Status migrated = migrate_businesses_table(*db);
  if (!migrated) return migrated.failure();
  Status purged = purge_test_accounts(*db);
  if (!purged) return purged.failure();
  Status folded = migrate_catalog_files(*db);
  if (!folded) return folded.failure();
  return db;
}

}  // namespace quorin
