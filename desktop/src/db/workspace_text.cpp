#include "db/workspace_text.h"

#include <algorithm>

#include "db/accounts.h"
#include "db/state_changes.h"
#include "db/state_log.h"
#include "db/statement.h"
#include "db/workspace_state.h"

namespace quorin {
namespace {

constexpr const char* kCollectionsMadePresent[] = {"products", "equipment", "serviceZones"};

Result<std::string> read_stored_text(Database& db, const std::string& business_id) {
  Result<Statement> query = Statement::prepare(db, "SELECT COALESCE(state, '{}') FROM businesses WHERE id=?");
  if (!query) return query.failure();
  Result<bool> row = query->bind(1, business_id).step();
  if (!row) return row.failure();
  if (!*row) return fail(kBusinessNotFoundMessage);
  return query->text(0);
}

// The stored text as write_json writes it, outlined: its elements lie in the
// stored text when it is written so already.
Result<OutlinedState> outline_stored_text(std::string text) {
  if (std::optional<OutlinedState> outlined = outline_written_state(text, ElementPieces::in_text)) {
    return std::move(*outlined);
  }
  Result<Json> state = read_json(text);
  if (!state) return state.failure();
  if (!state->is_object()) return fail(kInvalidWorkspaceStateMessage);
  text.clear();
  text.shrink_to_fit();
  std::optional<OutlinedState> rewritten = outline_written_state(write_json(*state));
  if (!rewritten) return fail(kInvalidWorkspaceStateMessage);
  return std::move(*rewritten);
}

StateChanges collections_missing(const OutlinedState& state) {
  StateChanges missing;
  for (const char* key : kCollectionsMadePresent) {
    const bool present = std::any_of(state.members.begin(), state.members.end(),
                                     [key](const auto& member) { return member->key == key; });
    if (!present) missing.set.emplace(key, Json::array());
  }
  return missing;
}

Result<OutlinedState> with_collections_present(OutlinedState state) {
  StateChanges missing = collections_missing(state);
  if (missing.set.empty()) return state;
  return apply_state_changes(state, missing);
}

}  // namespace

bool is_workspace_form(const OutlinedState& state) { return collections_missing(state).set.empty(); }

Result<std::string> stored_base(Database& db, const std::string& business_id, const OutlinedState& state) {
  if (!state.base_size) return std::string();
  Result<std::string> base = read_stored_text(db, business_id);
  if (!base) return base.failure();
  if (is_base_of(*base, state)) return base;
  // Only a writer that kept the revision could have left the kept state behind
  // the stored text: it is read again next time.
  db.workspace_text.reset();
  return fail(kInvalidWorkspaceStateMessage);
}

Result<std::string> state_text(Database& db, const std::string& business_id, const OutlinedState& state) {
  Result<std::string> base = stored_base(db, business_id, state);
  if (!base) return base.failure();
  if (state.is_whole_base) return base;
  return written_text(state, *base);
}

Result<RebasedState> state_written_as_base(Database& db, const std::string& business_id,
                                           const OutlinedState& state) {
  Result<std::string> base = stored_base(db, business_id, state);
  if (!base) return base.failure();
  return written_as_base(state, *base);
}

Result<OutlinedState> stored_workspace_text(Database& db, const std::string& business_id) {
  Result<std::string> text = read_stored_text(db, business_id);
  if (!text) return text.failure();
  return outline_stored_text(std::move(*text));
}

Result<int64_t> stored_revision(Database& db, const std::string& business_id) {
  Result<Statement> query = Statement::prepare_cached(
      db, std::string("SELECT COALESCE(") + kRevisionColumn + ", 0) FROM businesses WHERE id=?");
  if (!query) return query.failure();
  Result<bool> row = query->bind(1, business_id).step();
  if (!row) return row.failure();
  if (!*row) return fail(kBusinessNotFoundMessage);
  return query->integer(0);
}

Result<CurrentWorkspaceText> current_workspace_text(Database& db, const std::string& business_id) {
  Result<int64_t> revision = stored_revision(db, business_id);
  if (!revision) return revision.failure();
  Result<const OutlinedState*> state = workspace_text_at(db, business_id, *revision);
  if (!state) return state.failure();
  return CurrentWorkspaceText{*revision, *state};
}

Result<const OutlinedState*> workspace_text_at(Database& db, const std::string& business_id, int64_t revision) {
  std::optional<CachedWorkspaceText>& kept = db.workspace_text;
  if (kept && kept->business == business_id && kept->revision == revision) return &kept->state;
  // The old text goes before the new one is read: one copy at a time.
  kept.reset();
  Result<std::string> text = read_stored_text(db, business_id);
  if (!text) return text.failure();
  Result<OutlinedState> outlined = outline_stored_text(std::move(*text));
  if (!outlined) return outlined.failure();
  const bool as_stored = is_workspace_form(*outlined);
  Result<OutlinedState> filled = with_collections_present(std::move(*outlined));
  if (!filled) return filled.failure();
  Result<PendingChanges> pending = pending_changes(db, business_id);
  if (!pending) return pending.failure();
  Result<OutlinedState> current = with_pending_changes(db, business_id, std::move(*filled));
  if (!current) return current.failure();
  // Changes are pending only on a state stored as the Workspace gives it.
  kept = CachedWorkspaceText{business_id, revision, std::move(*current), as_stored || pending->count > 0};
  return &kept->state;
}

}  // namespace quorin
