#include "db/workspace_state.h"

#include "db/accounts.h"
#include "db/catalog_members.h"
#include "db/state_log.h"
#include "db/statement.h"
#include "db/workspace_text.h"

namespace quorin {

namespace {

// The columns business_from_row reads, with the state column left out: the
// caller holds the text it has just written there.
const std::string kRowWithoutStateQuery =
    std::string("SELECT id, email, name, salt, hash, '', guide_seen, master_password_set, ") + kRevisionColumn +
    " FROM businesses WHERE id=?";

Status write_state(Database& db, const std::string& business_id, const std::string& state) {
  Result<Statement> update = Statement::prepare(db, "UPDATE businesses SET state=? WHERE id=?");
  if (!update) return update.failure();
  Result<int64_t> changed = update->bind(1, state).bind(2, business_id).run();
  if (!changed) return changed.failure();
  if (*changed == 0) return fail(kBusinessNotFoundMessage);
  return {};
}

// The statement is done with before the transaction commits.
Result<Business> read_row_without_state(Database& db, const std::string& business_id) {
  Result<Statement> query = Statement::prepare_cached(db, kRowWithoutStateQuery);
  if (!query) return query.failure();
  Result<bool> row = query->bind(1, business_id).step();
  if (!row) return row.failure();
  if (!*row) return fail(kBusinessNotFoundMessage);
  return business_from_row(*query);
}

// Each named member the payload has, moved into the changes to be set whole.
template <size_t N>
StateChanges members_set(Json& payload, const std::array<const char*, N>& names) {
  StateChanges changes;
  for (const char* name : names) {
    auto member = payload.find(name);
    if (member != payload.end()) changes.set[name] = std::move(*member);
  }
  return changes;
}

// The changes that store one catalog: its members set whole, as the catalog gives them.
Result<StateChanges> catalog_changes(const std::string& kind, Json payload) {
  if (kind == "services" || kind == "products") {
    StateChanges changes;
    changes.set[kind] = std::move(payload);
    return changes;
  }
  if (kind == "registry") {
    if (!payload.is_object()) return fail(kInvalidRegistryPayloadMessage);
    return members_set(payload, kRegistryMembers);
  }
  if (kind == "people") {
    if (!payload.is_object()) return fail(kInvalidPeoplePayloadMessage);
    return members_set(payload, kPeopleMembers);
  }
  return fail(kUnknownCatalogKindMessage);
}

// A state written in a transaction not yet committed, with its revision.
struct WrittenState {
  int64_t revision = 0;
  OutlinedState state;
  bool fold_due = false;
};

// Applies the changes to the business's current state and stores the result:
// whole, or as one more pending change of a large state. The caller commits.
Result<WrittenState> write_state_changes(Database& db, const std::string& business_id, const OutlinedState& state,
                                         PendingChanges pending, StateChanges changes) {
  Result<OutlinedState> changed = apply_state_changes(state, changes);
  if (!changed) return changed.failure();
  const std::string changes_text = written_state_changes(changes, *changed);
  const size_t state_size = written_size(*changed);
  // Pending changes apply to the state as the Workspace gives it, and keep it so.
  const bool whole = !is_workspace_form(state) || !is_workspace_form(*changed) ||
                     writes_state_whole(db, state_size, pending, changes_text.size());
  if (whole) {
    Result<RebasedState> rebased = state_written_as_base(db, business_id, *changed);
    if (!rebased) return rebased.failure();
    Status written = write_state(db, business_id, rebased->text);
    if (!written) return written.failure();
    *changed = std::move(rebased->state);
  } else {
    Status written = add_pending_changes(db, business_id, changes_text);
    if (!written) return written.failure();
  }
  Result<int64_t> new_revision = stored_revision(db, business_id);
  if (!new_revision) return new_revision.failure();
  const PendingChanges now_pending{pending.count + 1, pending.bytes + static_cast<int64_t>(changes_text.size())};
  const bool fold_due = !whole && folds_pending_changes(db, now_pending, state_size);
  return WrittenState{*new_revision, std::move(*changed), fold_due};
}

// The state of the given revision, refused as stale when the stored state has
// moved on; read inside the caller's transaction.
Result<const OutlinedState*> state_at_revision(Database& db, const std::string& business_id, int64_t revision) {
  Result<int64_t> stored = stored_revision(db, business_id);
  if (!stored) return stored.failure();
  if (*stored != revision) return fail(kStaleRevisionMessage);
  return workspace_text_at(db, business_id, revision);
}

// Once committed, the written state is the one the next commit starts from,
// when it is the state as the Workspace gives it.
CommittedChanges keep_committed(Database& db, const std::string& business_id, WrittenState written) {
  CommittedChanges committed{written.revision, written.fold_due};
  if (is_workspace_form(written.state)) {
    db.workspace_text = CachedWorkspaceText{business_id, written.revision, std::move(written.state)};
  }
  return committed;
}

// The state a catalog is merged into: the kept text while it is current and
// as stored; otherwise the stored text, or, when changes are pending on it,
// the current state, which is the Workspace's form already.
Result<OutlinedState> catalog_base(Database& db, const std::string& business_id) {
  Result<int64_t> revision = stored_revision(db, business_id);
  if (!revision) return revision.failure();
  const std::optional<CachedWorkspaceText>& kept = db.workspace_text;
  if (kept && kept->business == business_id && kept->revision == *revision && kept->as_stored) return kept->state;
  Result<PendingChanges> pending = pending_changes(db, business_id);
  if (!pending) return pending.failure();
  if (pending->count == 0) return stored_workspace_text(db, business_id);
  Result<const OutlinedState*> current = workspace_text_at(db, business_id, *revision);
  if (!current) return current.failure();
  return **current;
}

}  // namespace

Status save_workspace_state(Database& db, const std::string& business_id, const std::string& state) {
  return with_lock(db, [&](Database& db) -> Status {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Status written = write_state(db, business_id, state);
    if (!written) return written;
    return transaction->commit();
  });
}

Result<Business> commit_workspace_state(Database& db, const std::string& business_id, std::string state) {
  return with_lock(db, [&](Database& db) -> Result<Business> {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Status written = write_state(db, business_id, state);
    if (!written) return written.failure();
    Result<Business> business = read_row_without_state(db, business_id);
    if (!business) return business.failure();
    Status committed = transaction->commit();
    if (!committed) return committed.failure();
    business->state = std::move(state);
    return business;
  });
}

Result<Json> settings_at_revision(Database& db, const std::string& business_id, int64_t revision) {
  return with_lock(db, [&](Database& db) -> Result<Json> {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Result<const OutlinedState*> state = state_at_revision(db, business_id, revision);
    if (!state) return state.failure();
    Json outline = Json::object();
    for (const auto& member : (*state)->members) {
      if (member->key != "settings") continue;
      Result<Json> settings = read_json(*member->value);
      if (!settings) return settings.failure();
      outline["settings"] = std::move(*settings);
    }
    return outline;
  });
}

Result<CurrentStateText> current_state_text(Database& db, const std::string& business_id) {
  return with_lock(db, [&](Database& db) -> Result<CurrentStateText> {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Result<CurrentWorkspaceText> current = current_workspace_text(db, business_id);
    if (!current) return current.failure();
    Result<std::string> text = state_text(db, business_id, *current->state);
    if (!text) return text.failure();
    return CurrentStateText{current->revision, std::move(*text)};
  });
}

Result<CommittedChanges> commit_state_changes(Database& db, const std::string& business_id, int64_t revision,
                                              StateChanges changes) {
  return with_lock(db, [&](Database& db) -> Result<CommittedChanges> {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Result<const OutlinedState*> state = state_at_revision(db, business_id, revision);
    if (!state) return state.failure();
    Result<PendingChanges> pending = pending_changes(db, business_id);
    if (!pending) return pending.failure();
    Result<WrittenState> written = write_state_changes(db, business_id, **state, *pending, std::move(changes));
    if (!written) return written.failure();
    Status committed = transaction->commit();
    if (!committed) return committed.failure();
    return keep_committed(db, business_id, std::move(*written));
  });
}

Status fold_pending_changes(Database& db, const std::string& business_id) {
  return with_lock(db, [&](Database& db) -> Status {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Result<PendingChanges> pending = pending_changes(db, business_id);
    if (!pending) return pending.failure();
    if (pending->count == 0) return {};
    Result<CurrentWorkspaceText> current = current_workspace_text(db, business_id);
    if (!current) return current.failure();
    if (!folds_pending_changes(db, *pending, written_size(*current->state))) return {};
    Result<RebasedState> rebased = state_written_as_base(db, business_id, *current->state);
    if (!rebased) return rebased.failure();
    Status written = write_state(db, business_id, rebased->text);
    if (!written) return written;
    Result<Statement> keep = Statement::prepare(db, "UPDATE workspace_revisions SET revision=? WHERE business=?");
    if (!keep) return keep.failure();
    Result<int64_t> kept = keep->bind(1, current->revision).bind(2, business_id).run();
    if (!kept) return kept.failure();
    Status committed = transaction->commit();
    if (!committed) return committed;
    // The state kept now lies in the text just stored, at the same revision.
    db.workspace_text = CachedWorkspaceText{business_id, current->revision, std::move(rebased->state)};
    return {};
  });
}

Result<CommittedChanges> store_catalog(Database& db, const std::string& business_id, const std::string& kind,
                                       Json payload) {
  return with_lock(db, [&](Database& db) -> Result<CommittedChanges> {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    // The state as stored: a catalog changes its own members and nothing else.
    Result<OutlinedState> state = catalog_base(db, business_id);
    if (!state) return state.error() == kBusinessNotFoundMessage ? fail(kNoRowsMessage) : state.failure();
    Result<StateChanges> changes = catalog_changes(kind, std::move(payload));
    if (!changes) return changes.failure();
    Result<PendingChanges> pending = pending_changes(db, business_id);
    if (!pending) return pending.failure();
    Result<WrittenState> written =
        write_state_changes(db, business_id, *state, *pending, as_list_changes(*state, std::move(*changes)));
    if (!written) return written.failure();
    Status committed = transaction->commit();
    if (!committed) return committed.failure();
    return keep_committed(db, business_id, std::move(*written));
  });
}

}  // namespace quorin
