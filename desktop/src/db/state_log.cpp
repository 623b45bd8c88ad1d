#include "db/state_log.h"

#include "db/state_changes.h"
#include "db/statement.h"
#include "db/workspace_state.h"

namespace quorin {

bool folds_pending_changes(const Database& db, PendingChanges pending, size_t state_size) {
  // Past half the state's size, reading the changes costs more than the state.
  return pending.count * 2 >= db.max_pending_changes || static_cast<size_t>(pending.bytes) * 2 > state_size;
}

bool writes_state_whole(const Database& db, size_t state_size, PendingChanges pending, size_t changes_size) {
  if (state_size < db.pending_changes_from_bytes) return true;
  if (pending.count + 1 > db.max_pending_changes) return true;
  return static_cast<size_t>(pending.bytes) + changes_size > state_size;
}

Status add_pending_changes(Database& db, const std::string& business_id, const std::string& changes) {
  Result<Statement> insert =
      Statement::prepare_cached(db, "INSERT INTO workspace_changes(business, bytes, changes) VALUES(?, ?, ?)");
  if (!insert) return insert.failure();
  const auto bytes = static_cast<int64_t>(changes.size());
  Result<int64_t> added = insert->bind(1, business_id).bind(2, bytes).bind(3, changes).run();
  if (!added) return added.failure();
  return {};
}

Result<OutlinedState> with_pending_changes(Database& db, const std::string& business_id, OutlinedState state) {
  Result<Statement> query =
      Statement::prepare(db, "SELECT changes FROM workspace_changes WHERE business=? ORDER BY id");
  if (!query) return query.failure();
  query->bind(1, business_id);
  for (;;) {
    Result<bool> row = query->step();
    if (!row) return row.failure();
    if (!*row) return state;
    Result<std::string> text = query->text(0);
    if (!text) return text.failure();
    Result<Json> written = read_json(*text);
    if (!written) return fail(kInvalidWorkspaceStateMessage);
    Result<StateChanges> changes = read_state_changes(std::move(*written));
    if (!changes) return changes.failure();
    Result<OutlinedState> changed = apply_state_changes(state, *changes, ChangesOrigin::Recorded);
    if (!changed) return changed.failure();
    state = std::move(*changed);
  }
}

}  // namespace quorin
