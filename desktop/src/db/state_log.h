#pragma once
// Changes committed to a business's state without writing the state whole.
// Writing a large state costs the store its whole size on every commit, so a
// commit of changes to one is kept as a small row of its own instead; the
// state written whole holds every change before it. Readers of the state see
// it with the pending changes applied. Everything here is called with the lock
// held, inside the caller's transaction.

#include <cstddef>
#include <optional>
#include <string>

#include "base/result.h"
#include "base/state_outline.h"
#include "db/database.h"

namespace quorin {

// The changes pending on a business's stored text, as read_stored_workspace
// (db/workspace_text.h) counts them: those made on that text.
struct PendingChanges {
  int64_t count = 0;
  int64_t bytes = 0;
};

// Whether a commit giving the state this text, with these changes pending
// before it, writes the state whole rather than adding its changes to them:
// a small state, or a state whose pending changes have grown as long as the
// most it allows or as large as the state itself.
bool writes_state_whole(const Database& db, size_t state_size, PendingChanges pending, size_t changes_size);

// Whether the changes pending on a state of this size are due to be written
// into it whole (fold_pending_changes, db/store.h): half the most
// allowed, or half the state's size, so that a fold after the answer comes
// before any commit has to write the state whole.
bool folds_pending_changes(const Database& db, PendingChanges pending, size_t state_size);

// Adds one commit's changes (the text written_state_changes gives), made on
// the stored text of that generation, after the pending ones.
Status add_pending_changes(Database& db, const std::string& business_id, int64_t text_generation,
                           const std::string& changes);

// The state with the changes pending on its stored text (of the generation
// given) applied in order: the state as given when none are pending. A change
// that cannot be read (another tool may write anything into its row) or no
// longer fits is left out with every change after it, and says which it was: the state is then the stored text with the changes before it, and
// the cause goes to standard error. Changes made on another text are never
// applied. A change that would leave a member out of its kind
// (check_changes_to_store, db/stored_state.h) no longer fits.
struct AppliedChanges {
  OutlinedState state;
  std::optional<int64_t> left_out_from;
};
Result<AppliedChanges> with_pending_changes(Database& db, const std::string& business_id, int64_t text_generation,
                                            OutlinedState state);

// Moves the business's pending changes that its state leaves out into
// workspace_changes_kept_aside, as their rows hold them, and says so on
// standard error: those made on a text other than the stored one (of the
// generation given), and from `left_out_from` on when given.
Status set_aside_changes_left_out(Database& db, const std::string& business_id, int64_t text_generation,
                             std::optional<int64_t> left_out_from);

}  // namespace quorin
