#include "db/maintenance.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "base/json.h"
#include "db/statement.h"
#include "db/store.h"
#include "db/stored_state.h"
#include "db/test_accounts.h"
#include "db/workspace_text.h"

namespace quorin {

namespace {

const char* const kPurgeStatements[] = {
    "DELETE FROM sessions WHERE business=?",
    "DELETE FROM google_company_setup WHERE business=?",
    "DELETE FROM owner_avatars WHERE business=?",
    "DELETE FROM businesses WHERE id=?",
};

Result<std::vector<std::string>> select_test_account_ids(Database& db) {
  return column_texts(db, "SELECT id FROM businesses WHERE " + test_account_condition());
}

void delete_account(Database& db, const std::string& id) {
  for (const char* sql : kPurgeStatements) {
    // One deletion that fails must not keep the others from running.
    Result<Statement> statement = Statement::prepare(db, sql);
    if (statement) (void)statement->bind(1, id).run();
  }
}

struct StoredState {
  std::string id;
  std::string state;
};

enum class FileShape { Array, Object };

struct CatalogFile {
  const char* prefix;
  FileShape shape;
  // Copies what the file contributes; answers whether anything was taken.
  bool (*take)(Json& state, const Json& content);
};

bool take_services(Json& state, const Json& content) {
  state["services"] = content;
  return true;
}

bool take_products(Json& state, const Json& content) {
  state["products"] = content;
  return true;
}

// Copies each named member that `catalog` has into `state`, replacing what the
// state holds under that name (a null too). Answers whether any was copied.
template <size_t N>
bool copy_catalog_members(Json& state, const Json& catalog, const std::array<const char*, N>& names) {
  bool copied = false;
  for (const char* name : names) {
    auto member = catalog.find(name);
    if (member == catalog.end()) continue;
    state[name] = *member;
    copied = true;
  }
  return copied;
}

bool take_registry(Json& state, const Json& content) {
  return copy_catalog_members(state, content, kRegistryMembers);
}

bool take_people(Json& state, const Json& content) { return copy_catalog_members(state, content, kPeopleMembers); }

const CatalogFile kCatalogFiles[] = {
    {"service-catalog-", FileShape::Array, take_services},
    {"product-catalog-", FileShape::Array, take_products},
    {"registry-", FileShape::Object, take_registry},
    {"people-catalog-", FileShape::Object, take_people},
};

std::filesystem::path catalog_path(const Database& db, const CatalogFile& file, const std::string& id) {
  return db.data_folder / (file.prefix + id + ".json");
}

std::optional<Json> read_catalog_file(const std::filesystem::path& path, FileShape shape) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return std::nullopt;
  std::ostringstream text;
  text << stream.rdbuf();
  if (!stream.good() && !stream.eof()) return std::nullopt;
  Result<Json> content = read_json(text.str());
  if (!content) return std::nullopt;
  const bool fits = shape == FileShape::Array ? content->is_array() : content->is_object();
  if (!fits) return std::nullopt;
  return std::move(*content);
}

// The older catalog files the data folder holds for a business.
std::vector<const CatalogFile*> catalog_files_of(const Database& db, const std::string& id) {
  std::vector<const CatalogFile*> present;
  for (const CatalogFile& file : kCatalogFiles) {
    std::error_code error;
    if (std::filesystem::exists(catalog_path(db, file, id), error)) present.push_back(&file);
  }
  return present;
}

// Whether the data folder holds an older catalog file of any business; reads
// the ids only.
Result<bool> any_catalog_file(Database& db) {
  Result<std::vector<std::string>> ids = column_texts(db, "SELECT id FROM businesses");
  if (!ids) return ids.failure();
  return std::any_of(ids->begin(), ids->end(), [&](const std::string& id) { return !catalog_files_of(db, id).empty(); });
}

// Copies the write-ahead log into the file and cuts it to zero length; a
// failure only leaves it longer. Without `wait` it takes what it can at once,
// leaving the rest when another connection is writing or still reading it.
void truncate_log(Database& db, bool wait) {
  if (!wait) sqlite3_busy_timeout(db.connection, 0);
  (void)execute_batch(db, "PRAGMA wal_checkpoint(TRUNCATE);");
  if (!wait) sqlite3_busy_timeout(db.connection, kBusyTimeoutMillis);
}

Result<std::vector<StoredState>> read_stored_states(Database& db) {
  Result<Statement> query = Statement::prepare(db, "SELECT id, state FROM businesses");
  if (!query) return query.failure();
  std::vector<StoredState> rows;
  for (;;) {
    Result<bool> row = query->step();
    if (!row) return row.failure();
    if (!*row) return rows;
    Result<std::string> id = query->text(0);
    Result<std::string> state = query->text(1);
    if (id && state) rows.push_back({std::move(*id), std::move(*state)});
  }
}

// Folds the business's older catalog files into its state; answers the files
// taken, for the caller to remove once the state is committed.
Result<std::vector<std::filesystem::path>> fold_in_business(Database& db, const StoredState& stored) {
  const std::vector<const CatalogFile*> present = catalog_files_of(db, stored.id);
  if (present.empty()) return std::vector<std::filesystem::path>();
  Result<StoredWorkspace> workspace = read_stored_workspace(db, stored.id);
  if (!workspace) return workspace.failure();
  Result<std::string> current = current_state_string(db, *workspace, stored.state);
  if (!current) return current.failure();
  // A state that cannot be read stays as it is until a restore replaces it.
  Result<Json> state = parse_stored_state(*current);
  if (!state) return std::vector<std::filesystem::path>();

  std::vector<std::filesystem::path> taken;
  bool changed = false;
  for (const CatalogFile* file : present) {
    const std::filesystem::path path = catalog_path(db, *file, stored.id);
    std::optional<Json> content = read_catalog_file(path, file->shape);
    if (!content) continue;
    changed = file->take(*state, *content) || changed;
    taken.push_back(path);
  }
  if (changed) {
    const std::string text = write_json(*state);
    // Files that would nest the state too deep stay where they are.
    if (!check_state_nesting(text)) return std::vector<std::filesystem::path>();
    Status written = write_stored_text(db, stored.id, text);
    if (!written) return written.failure();
  }
  return taken;
}

}  // namespace

Status name_accounts_without_ids(Database& db) {
  return with_lock(db, [](Database& db) -> Status {
    constexpr const char* kWithoutId = "SELECT rowid FROM businesses WHERE typeof(id)!='text'";
    // Nearly every start finds none, and then takes no write lock.
    Result<std::vector<std::string>> found = column_texts(db, kWithoutId);
    if (!found) return found.failure();
    if (found->empty()) return {};
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Result<std::vector<std::string>> rows = column_texts(db, kWithoutId);
    if (!rows) return rows.failure();
    for (const std::string& row : *rows) {
      const std::string id = new_uuid();
      Result<Statement> named = Statement::prepare(db, "UPDATE businesses SET id=? WHERE rowid=?");
      if (!named) return named.failure();
      Result<int64_t> changed = named->bind(1, id).bind(2, static_cast<int64_t>(std::stoll(row))).run();
      if (!changed) return changed.failure();
      std::cerr << "an account whose id could not be read is kept as business " << id << "\n";
    }
    return transaction->commit();
  });
}

Status purge_test_accounts(Database& db) {
  return with_lock(db, [](Database& db) -> Status {
    // Nearly every start finds none, and then takes no write lock.
    Result<std::vector<std::string>> found = select_test_account_ids(db);
    if (!found) return found.failure();
    if (found->empty()) {
      truncate_log(db, false);
      return {};
    }
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Result<std::vector<std::string>> ids = select_test_account_ids(db);
    if (!ids) return ids.failure();
    for (const std::string& id : *ids) delete_account(db, id);
    Status committed = transaction->commit();
    if (!committed) return committed;
    // What was removed leaves the log too, once other connections let go of it.
    truncate_log(db, true);
    return {};
  });
}

Status migrate_catalog_files(Database& db) {
  return with_lock(db, [](Database& db) -> Status {
    // Nearly every start finds none, and then takes no write lock.
    Result<bool> found = any_catalog_file(db);
    if (!found) return found.failure();
    if (!*found) return {};
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Result<std::vector<StoredState>> states = read_stored_states(db);
    if (!states) return states.failure();
    std::vector<std::filesystem::path> taken;
    for (const StoredState& stored : *states) {
      Result<std::vector<std::filesystem::path>> files = fold_in_business(db, stored);
      if (!files) return files.failure();
      taken.insert(taken.end(), files->begin(), files->end());
    }
    Status committed = transaction->commit();
    if (!committed) return committed;
    // Only a committed state lets its files go: a failure above keeps them for the next start.
    for (const std::filesystem::path& path : taken) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
    return {};
  });
}

}  // namespace quorin
