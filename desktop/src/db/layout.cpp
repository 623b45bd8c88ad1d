#include "db/layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/handed_views.h"
#include "db/sessions.h"
#include "db/statement.h"

namespace quorin {

namespace {

// A table or index of the store, by name, with the statement that makes it
// when it is missing.
struct StoreObject {
  const char* name;
  const char* sql;
};
constexpr StoreObject kTables[] = {
    {"businesses",
     "CREATE TABLE IF NOT EXISTS businesses(id TEXT PRIMARY KEY,email TEXT UNIQUE,name TEXT,salt TEXT,hash TEXT,"
     "state TEXT,failed INTEGER DEFAULT 0,locked INTEGER DEFAULT 0)"},
    {"sessions", "CREATE TABLE IF NOT EXISTS sessions(token TEXT PRIMARY KEY,business TEXT,expires INTEGER)"},
    {"google_company_setup",
     "CREATE TABLE IF NOT EXISTS google_company_setup(business TEXT PRIMARY KEY,completed INTEGER NOT NULL DEFAULT 0)"},
    {"owner_avatars", "CREATE TABLE IF NOT EXISTS owner_avatars(business TEXT PRIMARY KEY,image TEXT NOT NULL)"},
    // Each business's state revision, counted by the store itself so that no
    // writer of the state can forget it, with the generations of its text and
    // of its state (kWorkspaceTriggers). It lives outside `businesses`: any
    // update of that row rewrites its whole multi-megabyte state. A deleted
    // business keeps its count, so an id seen again never repeats a revision.
    {"workspace_revisions",
     "CREATE TABLE IF NOT EXISTS workspace_revisions(business TEXT PRIMARY KEY,revision INTEGER NOT NULL)"},
    // Changes committed since the state was last written whole, in order,
    // each with the generation of the text it was made on. Each row's size
    // comes before its text, so that summing the sizes reads no text.
    {"workspace_changes",
     "CREATE TABLE IF NOT EXISTS workspace_changes(id INTEGER PRIMARY KEY,business TEXT NOT NULL,"
     "bytes INTEGER NOT NULL,changes TEXT NOT NULL)"},
    // Pending changes the state left out (one that could not be read or no
    // longer applied, and those after it), and those a write of the text by
    // another tool left behind: kept as their rows held them, for the owner
    // to mend by hand. Nothing acknowledged is deleted but with its business.
    {"workspace_changes_kept_aside",
     "CREATE TABLE IF NOT EXISTS workspace_changes_kept_aside(id INTEGER PRIMARY KEY,business,changes)"},
    {"workspace_changes_of_business",
     "CREATE INDEX IF NOT EXISTS workspace_changes_of_business ON workspace_changes(business,id)"},
};

// Whether a business has no revision, or a revision has a generation of 0,
// as an earlier release left one when it added the column, or a value that
// is not a whole number, as another tool may leave one in a file put in
// place. Businesses stored before the count existed start at 1; the
// generations of all are drawn when the layout is brought up to date
// (kNewGenerations).
constexpr const char* kIncompleteRevisions =
    "SELECT EXISTS(SELECT 1 FROM businesses b WHERE b.id IS NOT NULL AND NOT EXISTS("
    "SELECT 1 FROM workspace_revisions r WHERE r.business=b.id))"
    " OR EXISTS(SELECT 1 FROM workspace_revisions WHERE text_generation=0 OR state_generation=0"
    " OR typeof(revision)!='integer' OR typeof(text_generation)!='integer' OR typeof(state_generation)!='integer')";
constexpr const char* kCountMissingRevisions =
    "INSERT OR IGNORE INTO workspace_revisions(business,revision) SELECT id,1 FROM businesses WHERE id IS NOT NULL";

// Columns added to the tables above since they were first made, with their
// definitions. A column cannot be added with a random default: the
// generations are drawn once it is there (kNewGenerations).
struct AddedColumn {
  const char* table;
  const char* name;
  const char* definition;
};
constexpr AddedColumn kAddedColumns[] = {
    {"workspace_revisions", "text_generation", "INTEGER NOT NULL DEFAULT 0"},
    {"workspace_revisions", "state_generation", "INTEGER NOT NULL DEFAULT 0"},
    {"workspace_changes", "text_generation", "INTEGER"},
    // Every account stored before the flags existed has seen the guide and
    // has a master password (but see add_missing_columns).
    {"businesses", "guide_seen", "INTEGER NOT NULL DEFAULT 1"},
    {"businesses", "master_password_set", "INTEGER NOT NULL DEFAULT 1"},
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
//   while it is the stored one, and a view handed to the interface names
//   the state of one generation (db/handed_views.h). A fold writes the
//   same state into the text and puts both the revision and the state
//   generation back.
// A row written whole by another tool (an INSERT OR REPLACE included), or a
// `state` another tool writes, leaves its pending changes kept aside
// (workspace_changes_kept_aside), never deleted; a row removed takes them with
// it. An account's id, which names its backups, sessions and pending changes,
// is never changed by another tool: only an id that is no text is replaced
// (name_accounts_without_ids, db/maintenance.h). A pending change counts as made
// on the stored text, whatever its writer says of it: one whose generation
// another tool changes is put back on the stored text, and one moved to a
// business that is not there stays with its own. A revision whose text
// generation another tool changes by hand (the revision left as it was) takes
// the changes made on its text along; one moved to another business leaves
// its own business counted on with the same text. Whatever else another tool writes
// of the state moves its generation too: a pending change updated or deleted,
// a revision changed by hand (its generation left as it was), inserted or
// deleted, the count then kept on. A revision or generation another tool
// writes as anything but a whole number is made one again: the revision
// counts on from the one it replaced, a text generation is drawn anew with
// the changes made on its text following it (every change of the business,
// for a row inserted whole, whose text generation of 0 is drawn anew too: no
// write of the text leaves changes pending on it), and the state generation
// is drawn anew. A revision is kept within the whole numbers the interface
// holds exactly (2^53 - 1 either way): one past them starts again from 1.
constexpr StoreObject kWorkspaceTriggers[] = {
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
     "WHERE business=NEW.business),0) WHERE id=NEW.id;"
     "INSERT INTO workspace_revisions(business,revision,text_generation,state_generation) "
     "VALUES(NEW.business,1,0,random()) ON CONFLICT(business) DO UPDATE SET "
     "revision=revision+1,state_generation=random(); END"},
    {"workspace_changes_held_by_state",
     "CREATE TRIGGER workspace_changes_held_by_state AFTER UPDATE OF state ON businesses BEGIN "
     "INSERT INTO workspace_changes_kept_aside(business,changes) SELECT business,changes FROM workspace_changes "
     "WHERE business=NEW.id ORDER BY id;"
     "DELETE FROM workspace_changes WHERE business=NEW.id; END"},
    {"workspace_changes_held_by_new_row",
     "CREATE TRIGGER workspace_changes_held_by_new_row AFTER INSERT ON businesses BEGIN "
     "INSERT INTO workspace_changes_kept_aside(business,changes) SELECT business,changes FROM workspace_changes "
     "WHERE business=NEW.id ORDER BY id;"
     "DELETE FROM workspace_changes WHERE business=NEW.id; END"},
    {"workspace_account_keeps_its_id",
     "CREATE TRIGGER workspace_account_keeps_its_id BEFORE UPDATE OF id ON businesses "
     "WHEN typeof(OLD.id)='text' AND NEW.id IS NOT OLD.id BEGIN "
     "SELECT RAISE(ABORT,'An account keeps its id'); END"},
    {"workspace_changes_gone_with_business",
     "CREATE TRIGGER workspace_changes_gone_with_business AFTER DELETE ON businesses BEGIN "
     "DELETE FROM workspace_changes WHERE business=OLD.id; END"},
    {"workspace_revision_on_changed_change",
     "CREATE TRIGGER workspace_revision_on_changed_change AFTER UPDATE ON workspace_changes BEGIN "
     "UPDATE workspace_revisions SET state_generation=random() WHERE business IN (OLD.business,NEW.business); END"},
    {"workspace_revision_on_removed_change",
     "CREATE TRIGGER workspace_revision_on_removed_change AFTER DELETE ON workspace_changes BEGIN "
     "UPDATE workspace_revisions SET state_generation=random() WHERE business=OLD.business; END"},
    {"workspace_revision_on_revision_by_hand",
     "CREATE TRIGGER workspace_revision_on_revision_by_hand AFTER UPDATE ON workspace_revisions "
     "WHEN NEW.state_generation IS OLD.state_generation BEGIN "
     "UPDATE workspace_revisions SET state_generation=random() WHERE business=NEW.business; END"},
    {"workspace_revision_on_inserted_revision",
     "CREATE TRIGGER workspace_revision_on_inserted_revision AFTER INSERT ON workspace_revisions BEGIN "
     "UPDATE workspace_revisions SET revision=CASE WHEN typeof(revision)='integer' AND revision BETWEEN "
     "-9007199254740991 AND 9007199254740991 THEN revision WHEN CAST(revision AS INTEGER) BETWEEN "
     "-9007199254740991 AND 9007199254740991 THEN CAST(revision AS INTEGER) ELSE 1 END,"
     "text_generation=CASE WHEN typeof(text_generation)='integer' AND text_generation!=0 "
     "THEN text_generation ELSE random() END,state_generation=random() WHERE business=NEW.business;"
     "UPDATE workspace_changes SET text_generation=(SELECT text_generation FROM workspace_revisions "
     "WHERE business=NEW.business) WHERE business=NEW.business; END"},
    {"workspace_revision_made_whole",
     "CREATE TRIGGER workspace_revision_made_whole AFTER UPDATE ON workspace_revisions "
     "WHEN typeof(NEW.revision)!='integer' OR NEW.revision NOT BETWEEN -9007199254740991 AND 9007199254740991 "
     "OR typeof(NEW.text_generation)!='integer' OR typeof(NEW.state_generation)!='integer' BEGIN "
     "UPDATE workspace_revisions SET revision=CASE WHEN typeof(NEW.revision)='integer' AND NEW.revision BETWEEN "
     "-9007199254740991 AND 9007199254740991 THEN NEW.revision WHEN typeof(OLD.revision)='integer' AND "
     "OLD.revision BETWEEN -9007199254740991 AND 9007199254740990 THEN OLD.revision+1 ELSE 1 END,"
     "text_generation=CASE typeof(NEW.text_generation) WHEN 'integer' THEN NEW.text_generation ELSE random() END,"
     "state_generation=random() WHERE business=NEW.business;"
     "UPDATE workspace_changes SET text_generation=(SELECT text_generation FROM workspace_revisions "
     "WHERE business=NEW.business) WHERE business=NEW.business AND text_generation IS OLD.text_generation "
     "AND typeof(NEW.text_generation)!='integer'; END"},
    {"workspace_changes_follow_their_text",
     "CREATE TRIGGER workspace_changes_follow_their_text AFTER UPDATE OF text_generation ON workspace_revisions "
     "WHEN NEW.revision IS OLD.revision AND NEW.business IS OLD.business "
     "AND NEW.text_generation IS NOT OLD.text_generation AND typeof(NEW.text_generation)='integer' BEGIN "
     "UPDATE workspace_changes SET text_generation=NEW.text_generation "
     "WHERE business=NEW.business AND text_generation IS OLD.text_generation; END"},
    {"workspace_change_on_its_text",
     "CREATE TRIGGER workspace_change_on_its_text AFTER UPDATE OF text_generation ON workspace_changes "
     "WHEN NEW.text_generation IS NOT (SELECT text_generation FROM workspace_revisions "
     "WHERE business=NEW.business) BEGIN "
     "UPDATE workspace_changes SET text_generation=(SELECT text_generation FROM workspace_revisions "
     "WHERE business=NEW.business) WHERE id=NEW.id; END"},
    {"workspace_change_kept_with_its_business",
     "CREATE TRIGGER workspace_change_kept_with_its_business AFTER UPDATE OF business ON workspace_changes "
     "WHEN NOT EXISTS(SELECT 1 FROM businesses WHERE id IS NEW.business) BEGIN "
     "UPDATE workspace_changes SET business=OLD.business WHERE id=NEW.id; END"},
    {"workspace_revision_kept_on_move",
     "CREATE TRIGGER workspace_revision_kept_on_move AFTER UPDATE OF business ON workspace_revisions "
     "WHEN NEW.business IS NOT OLD.business BEGIN "
     "INSERT OR IGNORE INTO workspace_revisions(business,revision,text_generation,state_generation) "
     "VALUES(OLD.business,OLD.revision+1,OLD.text_generation,random()); END"},
    {"workspace_revision_kept_on_removal",
     "CREATE TRIGGER workspace_revision_kept_on_removal AFTER DELETE ON workspace_revisions BEGIN "
     "INSERT OR IGNORE INTO workspace_revisions(business,revision,text_generation,state_generation) "
     "VALUES(OLD.business,OLD.revision+1,OLD.text_generation,random()); END"},
};

// Triggers of earlier layouts whose work the ones above now do.
constexpr const char* kRetiredTriggers[] = {"workspace_text_generation_on_insert",
                                            "workspace_text_generation_on_state"};

constexpr const char* kSessionColumns[] = {"token", "business", "expires"};

bool has_column(const std::vector<std::string>& columns, const char* name) {
  return std::find(columns.begin(), columns.end(), name) != columns.end();
}

// Exactly token, business and expires, in any order.
bool sessions_columns_exact(const std::vector<std::string>& columns) {
  return columns.size() == std::size(kSessionColumns) &&
         std::all_of(std::begin(kSessionColumns), std::end(kSessionColumns),
                     [&](const char* name) { return has_column(columns, name); });
}

// The SQL the file keeps for a table, index or trigger of that name; none
// when it has no such object.
Result<std::optional<std::string>> stored_sql(Database& db, const char* name) {
  Result<Statement> query = Statement::prepare(db, "SELECT sql FROM sqlite_master WHERE name=?");
  if (!query) return query.failure();
  Result<bool> row = query->bind(1, std::string_view(name)).step();
  if (!row) return row.failure();
  if (!*row) return std::optional<std::string>();
  Result<std::optional<std::string>> sql = query->optional_text(0);
  if (!sql) return sql.failure();
  return std::optional<std::string>(sql->value_or(std::string()));
}

Result<bool> query_flag(Database& db, const char* sql) {
  Result<Statement> query = Statement::prepare(db, sql);
  if (!query) return query.failure();
  Result<bool> row = query->step();
  if (!row) return row.failure();
  if (!*row) return false;
  Result<int64_t> flag = query->integer(0);
  if (!flag) return flag.failure();
  return *flag != 0;
}

// Whether the file has every table, column and trigger of this layout, and a
// revision with drawn generations for every business. Reads only.
Result<bool> layout_is_whole(Database& db) {
  for (const StoreObject& table : kTables) {
    Result<std::optional<std::string>> sql = stored_sql(db, table.name);
    if (!sql) return sql.failure();
    if (!*sql) return false;
  }
  for (const AddedColumn& column : kAddedColumns) {
    Result<std::vector<std::string>> columns = table_columns(db, column.table);
    if (!columns) return columns.failure();
    if (!has_column(*columns, column.name)) return false;
  }
  Result<std::vector<std::string>> sessions = table_columns(db, "sessions");
  if (!sessions) return sessions.failure();
  if (!sessions_columns_exact(*sessions)) return false;
  for (const char* retired : kRetiredTriggers) {
    Result<std::optional<std::string>> sql = stored_sql(db, retired);
    if (!sql) return sql.failure();
    if (*sql) return false;
  }
  for (const StoreObject& trigger : kWorkspaceTriggers) {
    Result<std::optional<std::string>> sql = stored_sql(db, trigger.name);
    if (!sql) return sql.failure();
    if (*sql != trigger.sql) return false;
  }
  Result<bool> incomplete = query_flag(db, kIncompleteRevisions);
  if (!incomplete) return incomplete.failure();
  return !*incomplete;
}

Status add_missing_columns(Database& db) {
  for (const AddedColumn& column : kAddedColumns) {
    Result<std::vector<std::string>> columns = table_columns(db, column.table);
    if (!columns) return columns.failure();
    if (has_column(*columns, column.name)) continue;
    Status added = execute_batch(db, std::string("ALTER TABLE ") + column.table + " ADD COLUMN " + column.name + " " +
                                         column.definition);
    if (!added) return added;
    // Accounts made through Google sign-in have yet to choose a master
    // password; a failure here leaves them counted as set, as before.
    if (std::string_view(column.name) == "master_password_set") {
      (void)execute_batch(
          db, "UPDATE businesses SET master_password_set=0 WHERE id IN (SELECT business FROM google_company_setup)");
    }
  }
  return {};
}

// Every business's text and state generations drawn anew, for a file that was
// not in this layout. Its generations were left 0 or counted from 1 by an
// earlier release, so that two different files put back one after the other
// could name their states alike; new ones never name any state seen before.
// The changes pending on a stored text follow it to its new generation; so do
// those stored before pending changes recorded their text, and those of a
// business whose revision was missing (its table dropped or renamed), left 0
// or not a whole number, which were made on the stored one: no write of the
// text leaves changes pending. A revision that is not a whole number is made
// one.
constexpr const char* kNewGenerations =
    "UPDATE workspace_changes SET text_generation=NULL WHERE text_generation IS "
    "(SELECT text_generation FROM workspace_revisions WHERE business=workspace_changes.business)"
    " OR NOT EXISTS(SELECT 1 FROM workspace_revisions WHERE business=workspace_changes.business"
    " AND typeof(text_generation)='integer' AND text_generation!=0);"
    "UPDATE workspace_revisions SET revision=CAST(revision AS INTEGER) WHERE typeof(revision)!='integer';"
    "UPDATE workspace_revisions SET text_generation=random(),state_generation=random();"
    "UPDATE workspace_changes SET text_generation=COALESCE((SELECT text_generation FROM workspace_revisions "
    "WHERE business=workspace_changes.business),0) WHERE text_generation IS NULL;";

// Brings the triggers that keep the revisions, generations and pending
// changes to this layout.
Status replace_workspace_triggers(Database& db) {
  for (const char* retired : kRetiredTriggers) {
    Status dropped = execute_batch(db, std::string("DROP TRIGGER IF EXISTS ") + retired);
    if (!dropped) return dropped;
  }
  for (const StoreObject& trigger : kWorkspaceTriggers) {
    Result<std::optional<std::string>> stored = stored_sql(db, trigger.name);
    if (!stored) return stored.failure();
    if (*stored == trigger.sql) continue;
    Status replaced = execute_batch(db, std::string("DROP TRIGGER IF EXISTS ") + trigger.name + ";" + trigger.sql);
    if (!replaced) return replaced;
  }
  return {};
}

// Rebuilds `sessions` with exactly the columns token, business and expires,
// keeping what the old table holds. A rebuild that fails is undone whole and
// leaves the old table as it was; it is tried again when the layout is next
// checked.
Status repair_sessions_table(Database& db) {
  Result<std::vector<std::string>> columns = table_columns(db, "sessions");
  if (!columns) return columns.failure();
  if (sessions_columns_exact(*columns)) return {};
  const bool has_token = has_column(*columns, "token");
  const bool has_business = has_column(*columns, "business");
  const bool has_expires = has_column(*columns, "expires");

  std::string batch =
      "SAVEPOINT sessions_repair;"
      "DROP TABLE IF EXISTS sessions_fix;"
      "CREATE TABLE sessions_fix(token TEXT PRIMARY KEY,business TEXT,expires INTEGER);";
  if (has_token) {
    const std::string expires = has_expires ? "expires" : std::to_string(db.clock() + kSessionLifetimeMillis);
    batch += "INSERT OR IGNORE INTO sessions_fix(token,business,expires) SELECT token," +
             std::string(has_business ? "business" : "''") + "," + expires + " FROM sessions;";
  }
  batch += "DROP TABLE sessions;ALTER TABLE sessions_fix RENAME TO sessions;RELEASE sessions_repair;";
  if (!execute_batch(db, batch)) {
    return execute_batch(db, "ROLLBACK TO sessions_repair;RELEASE sessions_repair;");
  }
  return {};
}

// Makes what is missing of this layout, inside the caller's write transaction.
Status bring_layout_up_to_date(Database& db) {
  for (const StoreObject& table : kTables) {
    if (Status made = execute_batch(db, table.sql); !made) return made;
  }
  if (Status counted = execute_batch(db, kCountMissingRevisions); !counted) return counted;
  if (Status added = add_missing_columns(db); !added) return added;
  // The generations are drawn with no trigger in the way: those of this
  // layout are made again right after.
  for (const StoreObject& trigger : kWorkspaceTriggers) {
    Status dropped = execute_batch(db, std::string("DROP TRIGGER IF EXISTS ") + trigger.name);
    if (!dropped) return dropped;
  }
  if (Status drawn = execute_batch(db, kNewGenerations); !drawn) return drawn;
  if (Status replaced = replace_workspace_triggers(db); !replaced) return replaced;
  return repair_sessions_table(db);
}

}  // namespace

Status keep_layout_current(Database& db) {
  Result<int64_t> version = schema_version(db);
  if (!version) return version.failure();
  if (db.layout_schema_version == *version) return {};
  // Another file may have been put in place, or this one changed under the
  // running copy: nothing kept of the state, and no view handed out, is taken
  // again. The interface reads the workspace again once its save is refused.
  db.workspace_text.reset();
  forget_handed_views(db);
  Result<bool> whole = layout_is_whole(db);
  if (!whole) return whole.failure();
  if (!*whole) {
    Result<Transaction> transaction = Transaction::begin_write_as_is(db);
    if (!transaction) return transaction.failure();
    // Another copy may have brought the file up to date while this one waited.
    whole = layout_is_whole(db);
    if (!whole) return whole.failure();
    if (!*whole) {
      if (Status brought = bring_layout_up_to_date(db); !brought) return brought;
    }
    version = schema_version(db);
    if (!version) return version.failure();
    if (Status committed = transaction->commit(); !committed) return committed;
  }
  // A sessions table that could not be rebuilt is tried again only at the
  // next change of the schema, not at every operation.
  db.layout_schema_version = *version;
  return {};
}

}  // namespace quorin
