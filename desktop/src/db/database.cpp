/*
 * Opens the one SQLite store and gives the rest of the store its error texts and batch runner.
 * Opening runs in a fixed order: the data folder is prepared, the engine version checked, the
 * store file made private, and only then does SQLite open it and take the connection settings. The
 * layout check is kept here for later operations, not run. A failing step returns its message, and
 * dropping a half-built Database closes whatever connection it had.
 */
#include "db/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/private_folders.h"
#include "db/store.h"

namespace quorin {

namespace {

// The store and the journal files SQLite keeps beside it.
constexpr const char* kStoreFileSuffixes[] = {"", "-wal", "-shm", "-journal"};

// The timeout comes first so that the switch to WAL, which may need a lock another connection
// holds, already waits up to 5000 ms instead of failing at once.
const std::string kConnectionSettings =
    "PRAGMA busy_timeout=" + std::to_string(kBusyTimeoutMillis) + ";PRAGMA journal_mode=WAL;";

Failure unwritable_data_folder(const std::filesystem::path& data_folder, const std::string& reason) {
  return fail("The data folder " + data_folder.string() + " cannot be written (" + reason +
              "). Make it writable for your account, then start QUORIN KVT again.");
}

// Asks the library in use at run time, not the headers; 3.35.0 reads as 3035000 (3 * 1000000 + 35
// * 1000).
Status check_engine_version() {
  if (sqlite3_libversion_number() >= kMinimumSqliteVersion) return {};
  return fail(std::string("QUORIN KVT needs SQLite 3.35 or later; this computer has SQLite ") + sqlite3_libversion() +
              ".");
}

// The store is created 0600, before SQLite makes it with the default mode, and
// a store found readable by others is made private; its journal files take the
// store's mode when SQLite creates them.
Status create_private_store_files(const std::string& file) {
  // O_EXCL keeps an existing store from being opened here, as closing that descriptor would drop
  // locks this process holds on it; EEXIST is thus the usual result once the store exists.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
  } else if (errno != EEXIST) {
    return fail(std::strerror(errno));
  }
  for (const char* suffix : kStoreFileSuffixes) {
    if (Status made = make_file_private(file + suffix); !made) return made;
  }
  return {};
}

}  // namespace

Database::~Database() {
  // sqlite3_close refuses a connection that still has unfinalized statements and leaves it open,
  // so the cached ones go first.
  for (auto& [sql, statement] : statement_cache) sqlite3_finalize(statement);
  if (connection != nullptr) sqlite3_close(connection);
}

std::string db_error_text(sqlite3* connection) {
  if (connection == nullptr) return "Unable to allocate a database connection";
  // The low byte is the primary code, so extended forms count as busy too: SQLITE_BUSY_SNAPSHOT is
  // 517, and 517 & 0xff is 5, SQLITE_BUSY.
  if ((sqlite3_errcode(connection) & 0xff) == SQLITE_BUSY) return kDataFolderBusyMessage;
  return sqlite3_errmsg(connection);
}

Status execute_batch(Database& db, const std::string& sql) {
  if (sqlite3_exec(db.connection, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(db_error_text(db.connection));
  }
  return {};
}

const Clock& store_clock(const Database& db) { return db.clock; }

Status prepare_data_folder(const std::filesystem::path& data_folder) {
  if (Status created = create_private_folders(data_folder); !created) {
    return unwritable_data_folder(data_folder, created.error());
  }
  // Asked without opening the files: closing a descriptor of the store would
  // drop the locks this process's connections hold on it.
  if (::access(data_folder.c_str(), W_OK | X_OK) != 0) return unwritable_data_folder(data_folder, std::strerror(errno));
  for (const char* suffix : kStoreFileSuffixes) {
    const std::string name = std::string(kDatabaseFileName) + suffix;
    const std::filesystem::path file = data_folder / name;
    struct stat info;
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      return unwritable_data_folder(data_folder, name + (S_ISDIR(info.st_mode) ? " is a folder" : " is not a file"));
    }
    // A missing file passes, as on a first start: only one that exists and cannot be written stops
    // the opening.
    if (::access(file.c_str(), W_OK) != 0 && errno != ENOENT) {
      return unwritable_data_folder(data_folder, std::strerror(errno));
    }
  }
  return {};
}

Result<std::shared_ptr<Database>> open_database_file(std::filesystem::path data_folder, Clock clock,
                                                     LayoutCheck check_layout) {
  if (Status prepared = prepare_data_folder(data_folder); !prepared) return prepared.failure();
  std::error_code error;
  Status engine = check_engine_version();
  if (!engine) return engine.failure();

  auto db = std::make_shared<Database>();
  // An absolute path never reads as a "file:" URI.
  db->data_folder = std::filesystem::absolute(data_folder, error);
  if (error) return fail(error.message());
  db->clock = std::move(clock);
  db->check_layout = check_layout;

  const std::string file = (db->data_folder / kDatabaseFileName).string();
  if (Status made = create_private_store_files(file); !made) return made.failure();
  // NOMUTEX leaves out SQLite's own mutex on the connection, so once the Database is shared every
  // use must hold its lock.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db->connection, flags, nullptr) != SQLITE_OK) {
    return fail(db_error_text(db->connection));
  }
  Status settings = execute_batch(*db, kConnectionSettings);
  if (!settings) return settings.failure();
  return db;
}

}  // namespace quorin
