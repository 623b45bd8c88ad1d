#include "db/state_log.h"

#include "db/state_changes.h"
#include "db/statement.h"
#include "db/workspace_state.h"
#include "db/workspace_text.h"

namespace quorin {

Result<PendingChanges> pending_changes(Database& db, const std::string& business_id) {
  Result<Statement> query = Statement::prepare_cached(
      db, "SELECT COUNT(*), COALESCE(SUM(bytes), 0) FROM workspace_changes WHERE business=?");
  if (!query) return query.failure();
  Result<bool> row = query->bind(1, business_id).step();
  if (!row) return row.failure();
  Result<int64_t> count = query->integer(0);
  if (!count) return count.failure();
  Result<int64_t> bytes = query->integer(1);
  if (!bytes) return bytes.failure();
  return PendingChanges{*count, *bytes};
}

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
    Result<OutlinedState> changed = apply_state_changes(state, *changes);
    if (!changed) return changed.failure();
    state = std::move(*changed);
  }
}

Result<std::string> current_state_string(Database& db, const std::string& business_id, std::string stored) {
  Result<PendingChanges> pending = pending_changes(db, business_id);
  if (!pending) return pending.failure();
  if (pending->count == 0) return stored;
  Result<CurrentWorkspaceText> current = current_workspace_text(db, business_id);
  if (!current) return current.failure();
  // The text the caller read is the base the state's elements lie in.
  if (!is_base_of(stored, *current->state)) return state_text(db, business_id, *current->state);
  return written_text(*current->state, stored);
}

}  // namespace quorin
