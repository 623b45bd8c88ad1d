/*
 * Opens the database file, then runs the upkeep steps in turn, handing out the shared handle only
 * when every one has succeeded.
 */
#include "db/store.h"

#include "db/database.h"
#include "db/layout.h"
#include "db/maintenance.h"

namespace quorin {

Result<std::shared_ptr<Database>> open_database(std::filesystem::path data_folder, Clock clock) {
  Result<std::shared_ptr<Database>> db =
      open_database_file(std::move(data_folder), std::move(clock), keep_layout_current);
  if (!db) return db;
  if (Status layout = keep_layout_current(**db); !layout) return layout.failure();
  // Purging comes before folding, so no catalog file is folded into a test account's state.
  if (Status named = name_accounts_without_ids(**db); !named) return named.failure();
  if (Status purged = purge_test_accounts(**db); !purged) return purged.failure();
  if (Status folded = migrate_catalog_files(**db); !folded) return folded.failure();
  return db;
}

}  // namespace quorin
