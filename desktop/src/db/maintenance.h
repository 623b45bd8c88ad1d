#pragma once
// The maintenance steps that run at every open of the store, after the
// schema is up to date. Both take the database lock for their whole run.

#include "base/result.h"
#include "db/database.h"

namespace quorin {

// Gives every account whose id is not a text (NULL or a blob, as another tool
// may insert one) a new id, so that it is found by its e-mail again rather
// than taken for no account; standard error names the new id. Takes the write
// lock only when there is such an account.
Status name_accounts_without_ids(Database& db);

// Removes every test account (see db/test_accounts.h) with its sessions, its
// company-setup row and its owner picture, in one transaction, then cuts the
// write-ahead log to zero length. A file without test accounts is only read,
// and its log cut when no other connection is using it. Fails with the
// database's text when the transaction cannot begin or commit or the accounts
// cannot be selected; nothing of the purge stays then.
Status purge_test_accounts(Database& db);

// Folds the per-business catalog files of the older layout
// ("service-catalog-<id>.json", "product-catalog-<id>.json",
// "registry-<id>.json", "people-catalog-<id>.json" in the data folder) into
// each business's stored state and deletes the files that were taken. A file
// that is unreadable, not JSON or of the wrong shape is left where it is and
// tried again at the next open; so are the files of a business whose stored
// state is not a JSON object. Runs in one write transaction, taken only when
// such a file lies in the data folder: fails with the database's text when
// the businesses cannot be read or a state cannot be written back, and then
// stores nothing and keeps every file.
Status migrate_catalog_files(Database& db);

}  // namespace quorin
