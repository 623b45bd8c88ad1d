#include "db/workspace_text.h"

#include <algorithm>
#include <iostream>
#include <iterator>

#include "db/state_changes.h"
#include "db/statement.h"
#include "db/store.h"
#include "db/stored_state.h"

namespace quorin {
namespace {

constexpr const char* kCollectionsMadePresent[] = {"products", "equipment", "serviceZones"};

// The pending changes of the business of `businesses`, counted among those
// made on its stored text, or on another.
std::string changes_counted(const char* what, const char* made_on) {
  return std::string("(SELECT ") + what + " FROM workspace_changes AS changes WHERE changes.business=businesses.id" +
         " AND changes.text_generation " + made_on + " COALESCE(revisions.text_generation, 0))";
}

// The pending changes' size as their rows record it. Another tool may have
// written any value there: the sum never overflows nor fails, and stays
// within what a size is.
constexpr const char* kChangesSize = "CAST(MIN(MAX(TOTAL(bytes), 0), 1e15) AS INTEGER)";

const std::string kStoredWorkspaceQuery =
    "SELECT COALESCE(revisions.revision, 0), COALESCE(revisions.text_generation, 0),"
    " COALESCE(revisions.state_generation, 0), " +
    changes_counted("COUNT(*)", "IS") + ", " + changes_counted(kChangesSize, "IS") + ", " +
    changes_counted("COUNT(*)", "IS NOT") +
    " FROM businesses LEFT JOIN workspace_revisions AS revisions ON revisions.business=businesses.id"
    " WHERE businesses.id=?";

Result<std::string> read_stored_text(Database& db, const std::string& business_id) {
  Result<Statement> query = Statement::prepare(db, "SELECT COALESCE(CAST(state AS TEXT), '{}') FROM businesses WHERE id=?");
  if (!query) return query.failure();
  Result<bool> row = query->bind(1, business_id).step();
  if (!row) return row.failure();
  if (!*row) return fail(kBusinessNotFoundMessage);
  return query->text(0);
}

// The stored text as write_json writes it, outlined: its elements lie in the
// stored text, of the generation given, when it is written so already.
Result<OutlinedState> outline_stored_text(std::string text, int64_t generation) {
  if (std::optional<OutlinedState> outlined = outline_written_state(text, ElementPieces::in_text, generation)) {
    if (Status shaped = check_outlined_state(*outlined, text); !shaped) return shaped.failure();
    return std::move(*outlined);
  }
  Result<Json> state = parse_stored_state(text);
  if (!state) return state.failure();
  text.clear();
  text.shrink_to_fit();
  std::optional<OutlinedState> rewritten = outline_written_state(write_json(*state));
  if (!rewritten) return fail(kInvalidWorkspaceStateMessage);
  return std::move(*rewritten);
}

Result<OutlinedState> read_outlined_text(Database& db, const StoredWorkspace& stored) {
  Result<std::string> text = read_stored_text(db, stored.business_id);
  if (!text) return text.failure();
  return outline_stored_text(std::move(*text), stored.generation);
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

// Changes left behind by a writer that replaced the text are never applied:
// the owner works on the stored text, and standard error says why.
void report_changes_on_other_texts(const StoredWorkspace& stored) {
  if (stored.changes_on_other_texts == 0) return;
  std::cerr << stored.changes_on_other_texts << " changes pending on the workspace of business "
            << stored.business_id << " were made on another text of it and are left out\n";
}

// The kept state, when it is the stored one.
const CachedWorkspaceText* kept_text(const Database& db, const StoredWorkspace& stored) {
  const std::optional<CachedWorkspaceText>& kept = db.workspace_text;
  if (!kept || kept->business != stored.business_id) return nullptr;
  if (kept->revision != stored.revision || kept->generation != stored.generation ||
      kept->state_generation != stored.state_generation) {
    return nullptr;
  }
  return &*kept;
}

// The stored text when the state's elements lie in it, none when they lie
// nowhere; "Invalid workspace state" when they lie in another text.
Result<std::string> stored_base(Database& db, const StoredWorkspace& stored, const OutlinedState& state) {
  if (!state.base) return std::string();
  Result<std::string> base = read_stored_text(db, stored.business_id);
  if (!base) return base.failure();
  if (is_base_of(*base, stored.generation, state)) return base;
  db.workspace_text.reset();
  return fail(kInvalidWorkspaceStateMessage);
}

}  // namespace

Result<StoredWorkspace> read_stored_workspace(Database& db, const std::string& business_id) {
  Result<Statement> query = Statement::prepare_cached(db, kStoredWorkspaceQuery);
  if (!query) return query.failure();
  Result<bool> row = query->bind(1, business_id).step();
  if (!row) return row.failure();
  if (!*row) return fail(kBusinessNotFoundMessage);
  StoredWorkspace stored{business_id};
  // The store's triggers keep every value here a whole number; one that is
  // not (a file put in place whole) reads as 0, a revision that names no
  // state kept or handed out, as a generation an earlier release left.
  int64_t* const columns[] = {&stored.revision,      &stored.generation,     &stored.state_generation,
                              &stored.pending.count, &stored.pending.bytes, &stored.changes_on_other_texts};
  for (int column = 0; column < static_cast<int>(std::size(columns)); ++column) {
    *columns[column] = query->integer_or_none(column).value_or(0);
  }
  return stored;
}

bool is_workspace_form(const OutlinedState& state) { return collections_missing(state).set.empty(); }

Result<const OutlinedState*> current_workspace_text(Database& db, const StoredWorkspace& stored) {
  if (const CachedWorkspaceText* kept = kept_text(db, stored)) return &kept->state;
  // The old text goes before the new one is read: one copy at a time.
  db.workspace_text.reset();
  Result<OutlinedState> outlined = read_outlined_text(db, stored);
  if (!outlined) return outlined.failure();
  const bool as_stored = is_workspace_form(*outlined);
  Result<OutlinedState> current = with_collections_present(std::move(*outlined));
  if (!current) return current.failure();
  report_changes_on_other_texts(stored);
  AppliedChanges applied{std::move(*current), std::nullopt};
  if (stored.pending.count > 0) {
    Result<AppliedChanges> changed =
        with_pending_changes(db, stored.business_id, stored.generation, std::move(applied.state));
    if (!changed) return changed.failure();
    applied = std::move(*changed);
  }
  // Changes are pending only on a state stored as the Workspace gives it.
  db.workspace_text =
      CachedWorkspaceText{stored.business_id,         stored.revision,       stored.generation,
                          stored.state_generation,    std::move(applied.state), as_stored || stored.pending.count > 0,
                          applied.left_out_from};
  return &db.workspace_text->state;
}

Status check_state_readable(Database& db, const StoredWorkspace& stored) {
  if (kept_text(db, stored) != nullptr) return {};
  Result<std::string> text = read_stored_text(db, stored.business_id);
  if (!text) return text.failure();
  return check_stored_state(*text);
}

Status set_aside_changes_left_out(Database& db, const StoredWorkspace& stored) {
  if (stored.pending.count == 0 && stored.changes_on_other_texts == 0) return {};
  Result<const OutlinedState*> current = current_workspace_text(db, stored);
  if (!current) return current.failure();
  const std::optional<int64_t> left_out_from = db.workspace_text->changes_left_out_from;
  if (stored.changes_on_other_texts == 0 && !left_out_from) return {};
  return set_aside_changes_left_out(db, stored.business_id, stored.generation, left_out_from);
}

Result<OutlinedState> workspace_text_as_stored(Database& db, const StoredWorkspace& stored) {
  if (const CachedWorkspaceText* kept = kept_text(db, stored); kept && kept->as_stored) return kept->state;
  if (stored.pending.count == 0) return read_outlined_text(db, stored);
  Result<const OutlinedState*> current = current_workspace_text(db, stored);
  if (!current) return current.failure();
  return **current;
}

Result<std::string> state_text(Database& db, const StoredWorkspace& stored, const OutlinedState& state) {
  Result<std::string> base = stored_base(db, stored, state);
  if (!base) return base.failure();
  if (state.is_whole_base) return base;
  return written_text(state, *base);
}

Result<std::string> current_state_string(Database& db, const StoredWorkspace& stored, std::string stored_text) {
  if (stored.pending.count == 0) {
    report_changes_on_other_texts(stored);
    return stored_text;
  }
  Result<const OutlinedState*> current = current_workspace_text(db, stored);
  if (!current) {
    // A stored text that cannot be read is answered as it is, whatever is
    // pending on it: its readers say why, and a restore replaces it.
    if (check_stored_state(stored_text)) return current.failure();
    std::cerr << stored.pending.count << " changes pending on the workspace of business " << stored.business_id
              << " are left out: its stored text cannot be read\n";
    return stored_text;
  }
  // The text the caller read is the base the state's elements lie in, if any.
  if (!is_base_of(stored_text, stored.generation, **current)) {
    db.workspace_text.reset();
    return fail(kInvalidWorkspaceStateMessage);
  }
  return written_text(**current, stored_text);
}

Result<std::string> current_state_string(Database& db, const StoredWorkspace& stored) {
  Result<std::string> text = read_stored_text(db, stored.business_id);
  if (!text) return text.failure();
  return current_state_string(db, stored, std::move(*text));
}

Status check_state_nesting(std::string_view text) {
  if (json_nesting(text) > kMaxStateDepth) return fail(kJsonTooDeepMessage);
  return {};
}

Status write_stored_text(Database& db, const std::string& business_id, const std::string& text,
                         PendingOnText pending) {
  if (pending == PendingOnText::held) {
    Result<Statement> held = Statement::prepare(db, "DELETE FROM workspace_changes WHERE business=?");
    if (!held) return held.failure();
    if (Result<int64_t> dropped = held->bind(1, business_id).run(); !dropped) return dropped.failure();
  }
  Result<Statement> update = Statement::prepare(db, "UPDATE businesses SET state=? WHERE id=?");
  if (!update) return update.failure();
  Result<int64_t> changed = update->bind(1, text).bind(2, business_id).run();
  if (!changed) return changed.failure();
  if (*changed == 0) return fail(kBusinessNotFoundMessage);
  return {};
}

Result<WrittenWhole> write_state_whole(Database& db, const StoredWorkspace& stored, const OutlinedState& state) {
  Result<std::string> base = stored_base(db, stored, state);
  if (!base) return base.failure();
  if (Status aside = set_aside_changes_left_out(db, stored); !aside) return aside.failure();
  RebasedState rebased = written_as_base(state, *base);
  base->clear();
  base->shrink_to_fit();
  Status written = write_stored_text(db, stored.business_id, rebased.text);
  if (!written) return written.failure();
  Result<StoredWorkspace> after = read_stored_workspace(db, stored.business_id);
  if (!after) return after.failure();
  rebased.state.base->generation = after->generation;
  return WrittenWhole{std::move(*after), std::move(rebased.state)};
}

void keep_workspace_text(Database& db, const StoredWorkspace& stored, OutlinedState state) {
  if (!is_workspace_form(state)) return;
  db.workspace_text = CachedWorkspaceText{stored.business_id, stored.revision, stored.generation,
                                          stored.state_generation, std::move(state)};
}

}  // namespace quorin
