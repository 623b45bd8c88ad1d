/*
 * Keeps commits of changes as rows of workspace_changes and replays them over the stored text they
 * were made on. Two size tests choose between adding a row and writing the state whole. The text
 * generation ties a row to its stored text: the replay takes the rows of the given generation, and
 * the clean-up moves those of any other to a side table. The id the replay answers in
 * left_out_from is the one the clean-up takes as the start of the further rows to move.
 */
#include "db/state_log.h"

#include <iostream>
#include <limits>

#include "db/state_changes.h"
#include "db/statement.h"
#include "db/stored_state.h"

namespace quorin {

// With a most of 64, 32 pending rows make a fold due; on a state of 1000 bytes, 501 pending bytes
// do and 500 do not.
bool folds_pending_changes(const Database& db, PendingChanges pending, size_t state_size) {
  // Past half the state's size, reading the changes costs more than the state.
  return pending.count * 2 >= db.max_pending_changes || static_cast<size_t>(pending.bytes) * 2 > state_size;
}

bool writes_state_whole(const Database& db, size_t state_size, PendingChanges pending, size_t changes_size) {
  if (state_size < db.pending_changes_from_bytes) return true;
  // The commit's own row counts too: with a most of 64, 63 pending rows take one more and 64 do
  // not.
  if (pending.count + 1 > db.max_pending_changes) return true;
  // Equal sizes still add a row: 600 pending and 400 new bytes fit a state of 1000, 401 new bytes
  // do not.
  return static_cast<size_t>(pending.bytes) + changes_size > state_size;
}

Status add_pending_changes(Database& db, const std::string& business_id, int64_t text_generation,
                           const std::string& changes) {
  Result<Statement> insert = Statement::prepare_cached(
      db, "INSERT INTO workspace_changes(business, bytes, changes, text_generation) VALUES(?, ?, ?, ?)");
  if (!insert) return insert.failure();
  const auto bytes = static_cast<int64_t>(changes.size());
  Result<int64_t> added =
      insert->bind(1, business_id).bind(2, bytes).bind(3, changes).bind(4, text_generation).run();
  if (!added) return added.failure();
  return {};
}

Result<AppliedChanges> with_pending_changes(Database& db, const std::string& business_id, int64_t text_generation,
                                            OutlinedState state) {
  // The order matters: a change's runs index the arrays as the change before it left them.
  Result<Statement> query = Statement::prepare(
      db, "SELECT id, changes FROM workspace_changes WHERE business=? AND text_generation=? ORDER BY id");
  if (!query) return query.failure();
  query->bind(1, business_id).bind(2, text_generation);
  for (;;) {
    Result<bool> row = query->step();
    if (!row) return row.failure();
    if (!*row) return AppliedChanges{std::move(state), std::nullopt};
    Result<int64_t> id = query->integer(0);
    if (!id) return id.failure();
    // The lambda gathers the ways a row's change can fail into one result, which ends the replay
    // but not the call; a failed step or id read fails the whole call.
    Result<OutlinedState> changed = [&]() -> Result<OutlinedState> {
      // Another tool may have written anything into the row.
      Result<std::string> text = query->text(1);
      if (!text) return text.failure();
      Result<Json> written = read_json(*text);
      if (!written) return fail(kInvalidWorkspaceStateMessage);
      Result<StateChanges> changes = read_state_changes(std::move(*written));
      if (!changes) return changes.failure();
      // One the store would refuse now leaves the state as its reader takes it.
      if (Status shaped = check_changes_to_store(*changes); !shaped) return shaped.failure();
      return apply_state_changes(state, *changes, ChangesOrigin::Recorded);
    }();
    if (!changed) {
      // The owner works on without it rather than not at all; the next write
      // removes it.
      std::cerr << "a change pending on the workspace of business " << business_id
                << " cannot be read or does not apply to its stored state and is left out, with the changes after it: "
                << changed.error() << "\n";
      return AppliedChanges{std::move(state), *id};
    }
    state = std::move(*changed);
  }
}

Status set_aside_changes_left_out(Database& db, const std::string& business_id, int64_t text_generation,
                             std::optional<int64_t> left_out_from) {
  // Without an id, the largest number stands in, so in practice the generation alone selects the
  // rows.
  const int64_t from = left_out_from.value_or(std::numeric_limits<int64_t>::max());
  // Copy and delete share this condition, so inside the caller's one transaction the rows deleted
  // are those copied. IS NOT also matches a row whose generation is NULL, which <> would pass
  // over.
  constexpr const char* kLeftOut =
      " FROM workspace_changes WHERE business=?1 AND (text_generation IS NOT ?2 OR id>=?3)";
  Result<Statement> keep = Statement::prepare(
      db, std::string("INSERT INTO workspace_changes_kept_aside(business,changes) SELECT business,changes") +
              kLeftOut + " ORDER BY id");
  if (!keep) return keep.failure();
  Result<int64_t> kept = keep->bind(1, business_id).bind(2, text_generation).bind(3, from).run();
  if (!kept) return kept.failure();
  if (*kept > 0) {
    std::cerr << *kept << " changes left out of the workspace of business " << business_id
              << " are kept aside in workspace_changes_kept_aside\n";
  }
  Result<Statement> drop = Statement::prepare(db, std::string("DELETE") + kLeftOut);
  if (!drop) return drop.failure();
  Result<int64_t> dropped = drop->bind(1, business_id).bind(2, text_generation).bind(3, from).run();
  if (!dropped) return dropped.failure();
  return {};
}

}  // namespace quorin
