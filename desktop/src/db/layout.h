#pragma once
// The store's layout: its tables, the columns added to them since they were
// first made, and the triggers that keep each business's revision. Files of
// earlier layouts come from earlier releases, and another tool can put one
// back under a running copy (the sqlite3 shell's `.restore` of an older
// `.backup`), so the layout is checked whenever the file's schema has
// changed, not only at start-up.

#include "base/result.h"
#include "db/database.h"

namespace quorin {

// Makes sure the file is in this layout before a storage operation uses it.
// When the schema version (which every change of a table, column or trigger
// moves on, by any connection or tool) is the one last checked, nothing more
// is read. Otherwise the layout is read, and only when something is missing
// is the write lock taken, the layout read again under it and brought up to
// date in that transaction; a file that needs nothing is never written. Runs
// holding the Database lock, outside any transaction. Fails with the
// database's text, kDataFolderBusyMessage when another connection held the
// write lock past the busy timeout.
Status keep_layout_current(Database& db);

}  // namespace quorin
