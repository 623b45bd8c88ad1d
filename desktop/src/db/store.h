#pragma once
// The store: the one header the program's other folders include. It opens
// the store and gives what the rest of the program works with: the Database,
// the accounts with their sessions, master password and small flags, the
// normal form of an e-mail address, and each business's workspace state
// (its default, whether a stored text can be read, reads, commits of
// changes, catalog saves, changes made in place, restores and folds). The
// other headers of this folder are the store's own.

#include <filesystem>
#include <memory>

#include "base/clock.h"
#include "base/result.h"
#include "db/accounts.h"
#include "db/catalog_members.h"
#include "db/database.h"
#include "db/default_state.h"
#include "db/email.h"
#include "db/flags.h"
#include "db/handed_views.h"
#include "db/master_password.h"
#include "db/sessions.h"
#include "db/state_changes.h"
#include "db/stored_state.h"
#include "db/workspace_state.h"

namespace quorin {

// Prepares the data folder, opens (or creates) the database file in it in WAL
// mode with a busy timeout of 5000 ms, brings the layout up to date, removes
// test accounts and folds in older catalog files. Takes the file's write lock
// only when one of these has something to write, so that a start does not
// wait for another copy's write. Called once per process; the Database lives
// until the process ends. Fails with the message of prepare_data_folder, the
// database engine or the maintenance step that failed, and with a message of
// its own when the SQLite library is older than 3.35.
Result<std::shared_ptr<Database>> open_database(std::filesystem::path data_folder, Clock clock = system_clock());

}  // namespace quorin
