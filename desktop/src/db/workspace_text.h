#pragma once
// The business's current state text as a commit of changes starts from it:
// the stored state exactly as the Workspace gives it, kept between commits
// while the store's revision says nobody else wrote the state.

#include <string>

#include "base/result.h"
#include "db/database.h"

namespace quorin {

// The state's revision as stored; fails with "Business not found" when no
// business has the id. Called with the lock held.
Result<int64_t> stored_revision(Database& db, const std::string& business_id);

// The business's state text as stored, outlined, and written as write_json
// writes it when it was not (failing with the reader's message, or "Invalid
// workspace state" when it is not an object); "Business not found" when no
// business has the id. Its elements lie in the stored text when it was
// written so. Not kept. Called with the lock held.
Result<OutlinedState> stored_workspace_text(Database& db, const std::string& business_id);

// The business's state at its stored revision, as workspace_text_at gives it,
// with that revision. Called with the lock held.
struct CurrentWorkspaceText {
  int64_t revision = 0;
  const OutlinedState* state = nullptr;
};
Result<CurrentWorkspaceText> current_workspace_text(Database& db, const std::string& business_id);

// Whether the state has every collection the Workspace makes present.
bool is_workspace_form(const OutlinedState& state);

// The text a state outlined from the stored text, or changed from one, has
// its elements in: the stored text, read; none when the state holds all its
// text. Fails with "Invalid workspace state" when the stored text is no
// longer the one the state came from, and as the reader does. Called with the
// lock held, before anything writes the stored text.
Result<std::string> stored_base(Database& db, const std::string& business_id, const OutlinedState& state);

// The state's text, as write_json writes it, its base read as stored_base reads it.
Result<std::string> state_text(Database& db, const std::string& business_id, const OutlinedState& state);

// The same, with the state lying in that text: once the text is stored, the
// state the store keeps for it.
Result<RebasedState> state_written_as_base(Database& db, const std::string& business_id,
                                           const OutlinedState& state);

// The business's state at the given revision, which the caller has just read
// in the same transaction with the lock held: the kept state when it is of
// that revision, otherwise the stored text, read and outlined, and that kept
// with its elements lying in the stored text. The stored text is
// taken as it is when it is already written as write_json writes it;
// otherwise it is parsed and written so (failing with the reader's message,
// or "Invalid workspace state" when it is not an object). An object lacking
// "products", "equipment" or "serviceZones" gets an empty array there, as in
// the Workspace. Pending changes (db/state_log.h) are applied to that.
Result<const OutlinedState*> workspace_text_at(Database& db, const std::string& business_id, int64_t revision);

}  // namespace quorin
