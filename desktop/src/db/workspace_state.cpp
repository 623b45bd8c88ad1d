#include "db/workspace_state.h"

#include <vector>

#include "db/business_rows.h"
#include "db/handed_views.h"
#include "db/state_changes.h"
#include "db/state_log.h"
#include "db/statement.h"
#include "db/stored_state.h"
#include "db/workspace_text.h"

namespace quorin {

namespace {

// The columns business_from_row reads, with the state column left out: the
// caller holds the text it has just written there.
const std::string kRowWithoutStateQuery =
    std::string("SELECT id, email, name, salt, hash, '', guide_seen, master_password_set, ") + kRevisionColumns +
    " FROM businesses WHERE id=?";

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

// A state written in a transaction not yet committed, with the store as it
// stands after the write.
struct WrittenState {
  StoredWorkspace stored;
  OutlinedState state;
  bool fold_due = false;
};

// Applies the changes to the business's current state and stores the result:
// whole, or as one more pending change of a large state. The caller commits.
Result<WrittenState> write_state_changes(Database& db, const StoredWorkspace& stored, const OutlinedState& state,
                                         StateChanges changes) {
  if (Status shaped = check_changes_to_store(changes); !shaped) return shaped.failure();
  Result<OutlinedState> changed = apply_state_changes(state, changes);
  if (!changed) return changed.failure();
  const std::string changes_text = written_state_changes(changes, *changed);
  const size_t state_size = written_size(*changed);
  // Pending changes apply to the state as the Workspace gives it, and keep it so.
  const bool whole = !is_workspace_form(state) || !is_workspace_form(*changed) ||
                     writes_state_whole(db, state_size, stored.pending, changes_text.size());
  if (whole) {
    Result<WrittenWhole> written = write_state_whole(db, stored, *changed);
    if (!written) return written.failure();
    return WrittenState{std::move(written->stored), std::move(written->state), false};
  }
  Status dropped = set_aside_changes_left_out(db, stored);
  if (!dropped) return dropped.failure();
  Status written = add_pending_changes(db, stored.business_id, stored.generation, changes_text);
  if (!written) return written.failure();
  Result<StoredWorkspace> after = read_stored_workspace(db, stored.business_id);
  if (!after) return after.failure();
  const bool fold_due = folds_pending_changes(db, after->pending, state_size);
  return WrittenState{std::move(*after), std::move(*changed), fold_due};
}

// The business's stored state, refused as stale when it is no longer the
// state the named view was handed out for: it has moved on, or the revision
// has come back for another state.
Result<StoredWorkspace> stored_at_view(Database& db, const std::string& business_id, const ViewName& name) {
  Result<StoredWorkspace> stored = read_stored_workspace(db, business_id);
  if (!stored) return stored.failure();
  if (stored->revision != name.revision || !handed_out_for(db, business_id, name, stored->state_generation)) {
    return refuse(RefusalCode::stale, kStaleRevisionMessage);
  }
  return stored;
}

// Commits the transaction, then names the written state as the interface
// names it after the save: `name` is the view the save was made on, or none
// for a catalog given as its text, whose interface counts on from whatever
// name it holds of the state written over. Keeps the written state as the one
// the next commit starts from.
Result<CommittedChanges> commit_written(Database& db, Transaction& transaction, const StoredWorkspace& before,
                                        WrittenState written, const std::optional<ViewName>& name) {
  Status committed = transaction.commit();
  if (!committed) return committed.failure();
  const std::string& business_id = written.stored.business_id;
  CommittedChanges answer{ViewName{written.stored.revision, name ? name->view : std::string()}, written.fold_due};
  if (name) {
    remember_view_locked(db, business_id, answer.name, written.stored.state_generation);
  } else {
    follow_views_locked(db, business_id, before.revision, before.state_generation, written.stored.state_generation);
  }
  keep_workspace_text(db, written.stored, std::move(written.state));
  return answer;
}

// Puts the stored revision and state generation back to `stored`'s, for a
// write that left the state as it was.
Status keep_state_named(Database& db, const StoredWorkspace& stored) {
  Result<Statement> keep = Statement::prepare(
      db, "UPDATE workspace_revisions SET revision=?, state_generation=? WHERE business=? AND "
          "(revision IS NOT ? OR state_generation IS NOT ?)");
  if (!keep) return keep.failure();
  Result<int64_t> kept = keep->bind(1, stored.revision)
                             .bind(2, stored.state_generation)
                             .bind(3, stored.business_id)
                             .bind(4, stored.revision)
                             .bind(5, stored.state_generation)
                             .run();
  if (!kept) return kept.failure();
  return {};
}

Status fold_in_transaction(Database& db, const std::string& business_id, FoldWhen when) {
  Result<Transaction> transaction = Transaction::begin_write(db);
  if (!transaction) return transaction.failure();
  Result<StoredWorkspace> stored = read_stored_workspace(db, business_id);
  if (!stored) return stored.failure();
  if (stored->pending.count == 0) {
    if (stored->changes_on_other_texts == 0) return {};
    // Changes never applied go; the state is the same.
    Status dropped = set_aside_changes_left_out(db, business_id, stored->generation, std::nullopt);
    if (!dropped) return dropped;
    if (Status kept = keep_state_named(db, *stored); !kept) return kept;
    return transaction->commit();
  }
  Result<const OutlinedState*> current = current_workspace_text(db, *stored);
  if (!current) return current.failure();
  if (when == FoldWhen::due && !folds_pending_changes(db, stored->pending, written_size(**current))) return {};
  Result<WrittenWhole> written = write_state_whole(db, *stored, **current);
  if (!written) return written.failure();
  // The same state, now lying in the text just stored: the same revision and
  // state generation, so that a revision handed out stays good, and a new
  // text generation.
  if (Status kept = keep_state_named(db, *stored); !kept) return kept;
  Status committed = transaction->commit();
  if (!committed) return committed;
  written->stored.revision = stored->revision;
  written->stored.state_generation = stored->state_generation;
  keep_workspace_text(db, written->stored, std::move(written->state));
  return {};
}

}  // namespace

Status save_workspace_state(Database& db, const std::string& business_id, const std::string& state) {
  if (Status nested = check_state_nesting(state); !nested) return nested;
  return with_lock(db, [&](Database& db) -> Status {
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Status written = write_stored_text(db, business_id, state);
    if (!written) return written;
    return transaction->commit();
  });
}

Status replace_workspace_state(Database& db, const std::string& business_id, const std::string& state,
                               const std::function<Status(const std::string& replaced)>& keep) {
  if (Status nested = check_state_nesting(state); !nested) return nested;
  return with_lock(db, [&](Database& db) -> Status {
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Result<StoredWorkspace> stored = read_stored_workspace(db, business_id);
    if (!stored) return stored.failure();
    Result<std::string> replaced = current_state_string(db, *stored);
    if (!replaced) return replaced.failure();
    Status kept = keep(*replaced);
    if (!kept) return kept;
    // Changes pending on a text that cannot be read are in no state replaced.
    const PendingOnText pending = check_stored_state(*replaced) ? PendingOnText::held : PendingOnText::kept_aside;
    if (pending == PendingOnText::held) {
      if (Status aside = set_aside_changes_left_out(db, *stored); !aside) return aside;
    }
    Status written = write_stored_text(db, business_id, state, pending);
    if (!written) return written;
    return transaction->commit();
  });
}

Status update_workspace_state(Database& db, const std::string& business_id,
                              const std::function<Status(Json& state)>& change) {
  return with_lock(db, [&](Database& db) -> Status {
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Result<StoredWorkspace> stored = read_stored_workspace(db, business_id);
    if (!stored) return stored.error() == kBusinessNotFoundMessage ? fail(kWorkspaceNotFoundMessage) : stored.failure();
    Result<std::string> current = current_state_string(db, *stored);
    if (!current) return current.failure();
    Result<Json> state = parse_stored_state(*current);
    if (!state) return state.failure();
    Status changed = change(*state);
    if (!changed) return changed;
    if (Status shaped = check_state_to_store(*state); !shaped) return shaped;
    if (Status aside = set_aside_changes_left_out(db, *stored); !aside) return aside;
    Status written = write_stored_text(db, business_id, write_json(*state));
    if (!written) return written;
    return transaction->commit();
  });
}

namespace {

// commit_workspace_state once the state is checked as its reader would take it.
Result<Business> commit_checked_state(Database& db, const std::string& business_id, std::string state) {
  return with_lock(db, [&](Database& db) -> Result<Business> {
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    // The state is put in place of the stored one unread: only a restore
    // writes over a stored text that cannot be read.
    Result<StoredWorkspace> stored = read_stored_workspace(db, business_id);
    if (!stored) return stored.failure();
    if (Status readable = check_state_readable(db, *stored); !readable) return readable.failure();
    if (Status aside = set_aside_changes_left_out(db, *stored); !aside) return aside.failure();
    Status written = write_stored_text(db, business_id, state);
    if (!written) return written.failure();
    Result<Business> business = read_row_without_state(db, business_id);
    if (!business) return business.failure();
    Status committed = transaction->commit();
    if (!committed) return committed.failure();
    business->state = std::move(state);
    return business;
  });
}

}  // namespace

Result<Business> commit_workspace_state(Database& db, const std::string& business_id, std::string state) {
  if (Status nested = check_state_nesting(state); !nested) return nested.failure();
  if (Status shaped = check_text_to_store(state); !shaped) return shaped.failure();
  return commit_checked_state(db, business_id, std::move(state));
}

Result<Business> commit_parsed_workspace_state(Database& db, const std::string& business_id, const Json& state) {
  std::string text = write_json(state);
  if (Status nested = check_state_nesting(text); !nested) return nested.failure();
  if (Status shaped = check_state_to_store(state); !shaped) return shaped.failure();
  return commit_checked_state(db, business_id, std::move(text));
}

Result<Json> settings_at_revision(Database& db, const std::string& business_id, const ViewName& name) {
  return with_lock(db, [&](Database& db) -> Result<Json> {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Result<StoredWorkspace> stored = stored_at_view(db, business_id, name);
    if (!stored) return stored.failure();
    Result<const OutlinedState*> state = current_workspace_text(db, *stored);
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

Result<bool> view_is_current(Database& db, const std::string& business_id, const ViewName& name) {
  return with_lock(db, [&](Database& db) -> Result<bool> {
    Result<StoredWorkspace> stored = read_stored_workspace(db, business_id);
    if (!stored) return stored.failure();
    return stored->revision == name.revision && handed_out_for(db, business_id, name, stored->state_generation);
  });
}

Result<CurrentStateText> current_state_text(Database& db, const std::string& business_id) {
  return with_lock(db, [&](Database& db) -> Result<CurrentStateText> {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Result<StoredWorkspace> stored = read_stored_workspace(db, business_id);
    if (!stored) return stored.failure();
    Result<const OutlinedState*> current = current_workspace_text(db, *stored);
    if (!current) return current.failure();
    Result<std::string> text = state_text(db, *stored, **current);
    if (!text) return text.failure();
    ViewName name = hand_out_view_locked(db, business_id, stored->revision, stored->state_generation);
    return CurrentStateText{std::move(name), std::move(*text)};
  });
}

Result<CommittedChanges> commit_state_changes(Database& db, const std::string& business_id, const ViewName& name,
                                              StateChanges changes) {
  return with_lock(db, [&](Database& db) -> Result<CommittedChanges> {
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Result<StoredWorkspace> stored = stored_at_view(db, business_id, name);
    if (!stored) return stored.failure();
    Result<const OutlinedState*> state = current_workspace_text(db, *stored);
    if (!state) return state.failure();
    Result<WrittenState> written = write_state_changes(db, *stored, **state, std::move(changes));
    if (!written) return written.failure();
    return commit_written(db, *transaction, *stored, std::move(*written), name);
  });
}

Status fold_pending_changes(Database& db, const std::string& business_id, FoldWhen when) {
  return with_lock(db, [&](Database& db) -> Status { return fold_in_transaction(db, business_id, when); });
}

Status fold_all_pending_changes(Database& db) {
  return with_lock(db, [&](Database& db) -> Status {
    Result<std::vector<std::string>> ids = column_texts(db, "SELECT DISTINCT business FROM workspace_changes");
    if (!ids) return ids.failure();
    Status first_failure;
    for (const std::string& id : *ids) {
      Status folded = fold_in_transaction(db, id, FoldWhen::any_pending);
      if (!folded && first_failure) first_failure = folded;
    }
    return first_failure;
  });
}

Result<CommittedChanges> store_catalog(Database& db, const std::string& business_id, const std::string& kind,
                                       Json payload) {
  return with_lock(db, [&](Database& db) -> Result<CommittedChanges> {
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Result<StoredWorkspace> stored = read_stored_workspace(db, business_id);
    if (!stored) return stored.error() == kBusinessNotFoundMessage ? fail(kNoRowsMessage) : stored.failure();
    // The state as stored: a catalog changes its own members and nothing else.
    Result<OutlinedState> state = workspace_text_as_stored(db, *stored);
    if (!state) return state.failure();
    Result<StateChanges> changes = catalog_changes(kind, std::move(payload));
    if (!changes) return changes.failure();
    Result<WrittenState> written =
        write_state_changes(db, *stored, *state, as_list_changes(*state, std::move(*changes)));
    if (!written) return written.failure();
    // A catalog given as its text is answered without a name: the interface
    // counts one on from the name it held, which names the state just
    // written only when it was handed out for the state merged into;
    // otherwise a save at it is refused as stale.
    return commit_written(db, *transaction, *stored, std::move(*written), std::nullopt);
  });
}

}  // namespace quorin
