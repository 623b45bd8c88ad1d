#include "db/workspace_state.h"

#include "db/accounts.h"
#include "db/catalog_members.h"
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

// The changes that store one catalog: its members set whole.
Result<StateChanges> catalog_changes(const std::string& kind, Json payload) {
  StateChanges changes;
  if (kind == "services" || kind == "products") {
    changes.set[kind] = std::move(payload);
    return changes;
  }
  if (kind == "registry") {
    if (!payload.is_object()) return fail(kInvalidRegistryPayloadMessage);
    Json members = Json::object();
    copy_catalog_members(members, payload, kRegistryMembers);
    for (auto& [name, value] : members.items()) changes.set[name] = std::move(value);
    return changes;
  }
  if (kind == "people") {
    if (!payload.is_object()) return fail(kInvalidPeoplePayloadMessage);
    Json members = Json::object();
    copy_catalog_members(members, payload, kPeopleMembers);
    for (auto& [name, value] : members.items()) changes.set[name] = std::move(value);
    return changes;
  }
  return fail(kUnknownCatalogKindMessage);
}

// A state written in a transaction not yet committed, with its revision.
struct WrittenState {
  int64_t revision = 0;
  OutlinedState state;
};

// Applies the changes to the state of the revision just read in this
// transaction and writes the result; the caller commits.
Result<WrittenState> write_state_changes(Database& db, const std::string& business_id, const OutlinedState& state,
                                         StateChanges changes) {
  Result<OutlinedState> changed = apply_state_changes(state, std::move(changes));
  if (!changed) return changed.failure();
  Status written = write_state(db, business_id, *changed->text);
  if (!written) return written.failure();
  Result<int64_t> new_revision = stored_revision(db, business_id);
  if (!new_revision) return new_revision.failure();
  return WrittenState{*new_revision, std::move(*changed)};
}

// The state of the given revision, refused as stale when the stored state has
// moved on; read inside the caller's transaction.
Result<const OutlinedState*> state_at_revision(Database& db, const std::string& business_id, int64_t revision) {
  Result<int64_t> stored = stored_revision(db, business_id);
  if (!stored) return stored.failure();
  if (*stored != revision) return fail(kStaleRevisionMessage);
  return workspace_text_at(db, business_id, revision);
}

// Once committed, the written state is the one the next commit starts from.
CommittedChanges keep_committed(Database& db, const std::string& business_id, WrittenState written) {
  CommittedChanges committed{written.revision, written.state.text};
  db.workspace_text = CachedWorkspaceText{business_id, written.revision, std::move(written.state)};
  return committed;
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
    for (const OutlineMember& member : (*state)->members) {
      if (member.key != "settings") continue;
      Result<Json> settings = read_json(std::string_view(*(*state)->text).substr(
          member.value.begin, member.value.end - member.value.begin));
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
    Result<int64_t> revision = stored_revision(db, business_id);
    if (!revision) return revision.failure();
    Result<const OutlinedState*> state = workspace_text_at(db, business_id, *revision);
    if (!state) return state.failure();
    return CurrentStateText{*revision, (*state)->text};
  });
}

Result<CommittedChanges> commit_state_changes(Database& db, const std::string& business_id, int64_t revision,
                                              StateChanges changes) {
  return with_lock(db, [&](Database& db) -> Result<CommittedChanges> {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Result<const OutlinedState*> state = state_at_revision(db, business_id, revision);
    if (!state) return state.failure();
    Result<WrittenState> written = write_state_changes(db, business_id, **state, std::move(changes));
    if (!written) return written.failure();
    Status committed = transaction->commit();
    if (!committed) return committed.failure();
    return keep_committed(db, business_id, std::move(*written));
  });
}

Status store_catalog(Database& db, const std::string& business_id, const std::string& kind, Json payload) {
  return with_lock(db, [&](Database& db) -> Status {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    // The state as stored: a catalog changes its own members and nothing else.
    Result<OutlinedState> state = stored_workspace_text(db, business_id);
    if (!state) return state.error() == kBusinessNotFoundMessage ? fail(kNoRowsMessage) : state.failure();
    Result<StateChanges> changes = catalog_changes(kind, std::move(payload));
    if (!changes) return changes.failure();
    Result<WrittenState> written = write_state_changes(db, business_id, *state, std::move(*changes));
    if (!written) return written.failure();
    return transaction->commit();
  });
}

}  // namespace quorin
