/*
 * Changes one business's stored state by reading, editing and rewriting the whole document. The
 * parsed state exists only inside the locked call, and the callback edits it in place.
 */
#include "main/workspace_update.h"

#include "db/accounts.h"
#include "db/statement.h"
#include "db/stored_state.h"
#include "db/workspace_text.h"

namespace quorin {
namespace {

// The stored state, read while the lock is held.
Result<Json> read_stored_state(Database& db, const std::string& business_id) {
  Result<StoredWorkspace> stored = read_stored_workspace(db, business_id);
  if (!stored) {
    // The cause is recognised by its message text, so this depends on the store failing with
    // exactly this constant.
    if (stored.error() == kBusinessNotFoundMessage) return fail(kWorkspaceNotFoundMessage);
    return stored.failure();
  }
  Result<std::string> current = current_state_string(db, *stored);
  if (!current) return current.failure();
  return parse_stored_state(*current);
}

}  // namespace

Status update_workspace_state(Database& db, const std::string& business_id,
                              const std::function<Status(Json& state)>& change) {
  return with_lock(db, [&](Database& db) -> Status {
    // Begun before the read, so that the read and the write belong to one transaction; each early
    // return below leaves before the commit.
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Result<Json> state = read_stored_state(db, business_id);
    if (!state) return state.failure();
    Status changed = change(*state);
    if (!changed) return changed;
    Status written = write_stored_text(db, business_id, write_json(*state));
    if (!written) return written;
    return transaction->commit();
  });
}

}  // namespace quorin
