#pragma once
// The one reader and writer of a business's stored state text. A transaction
// reads what it must know of the stored state once, at its start: its
// revision, the generations of its text and of its state and its pending
// changes (read_stored_workspace). Everything else here takes that and works
// inside the same transaction, so every piece of it describes the same stored
// text.
//
// The state last read or written is kept between transactions
// (Database::workspace_text) and taken again only while the stored revision
// and both generations are the ones it was kept with: a fold writes a new text
// at the same revision, another connection may have made it, and another
// tool may have put back an earlier copy of the file.
//
// Everything here is called with the lock held, inside a transaction.

#include <string>

#include "base/result.h"
#include "base/state_outline.h"
#include "db/database.h"
#include "db/state_log.h"

namespace quorin {

// The business's stored state as a transaction finds it.
struct StoredWorkspace {
  std::string business_id;
  int64_t revision = 0;
  // Of the stored text: moves with every write of it, whoever makes it.
  int64_t generation = 0;
  // Of the state: moves with every write of its text or of a pending change,
  // but for a fold, which writes the same state into the text.
  int64_t state_generation = 0;
  // The changes made on the stored text.
  PendingChanges pending;
  // Changes pending on another text, left there by a writer that replaced the
  // text without them: never applied, and removed by the next write.
  int64_t changes_on_other_texts = 0;
};

// Fails with "Business not found" when no business has the id.
Result<StoredWorkspace> read_stored_workspace(Database& db, const std::string& business_id);

// Whether the state has every collection the Workspace makes present.
bool is_workspace_form(const OutlinedState& state);

// The business's state as the Workspace gives it: the kept state when it is
// of the stored revision and text, otherwise the stored text, read and
// outlined, and that kept with its elements lying in the stored text. The
// stored text is taken as it is when it is already written as write_json
// writes it; otherwise it is parsed and written so (failing as
// parse_stored_state does, db/store.h). An object
// lacking "products", "equipment" or "serviceZones" gets an empty array
// there, as in the Workspace. Pending changes (db/state_log.h) are applied to
// that, up to the first that no longer fits.
Result<const OutlinedState*> current_workspace_text(Database& db, const StoredWorkspace& stored);

// Fails as check_stored_state does (db/stored_state.h) when the stored text
// cannot be read: the writers that put a state in place of the stored one
// without reading it call this first, so that only a restore writes over a
// text that cannot be read. The kept state, when current, was read already.
Status check_state_readable(Database& db, const StoredWorkspace& stored);

// Keeps aside (db/state_log.h) the pending changes that the business's state
// as current_workspace_text gives it leaves out, before a change is added
// after them or the text is written: those made on another text, and one
// that no longer fits with every change after it.
Status set_aside_changes_left_out(Database& db, const StoredWorkspace& stored);

// The state a catalog is merged into: the state as stored, no collection
// added, with its pending changes applied (a state with changes pending is in
// the Workspace's form already). Fails as current_workspace_text does.
Result<OutlinedState> workspace_text_as_stored(Database& db, const StoredWorkspace& stored);

// The state's text, as write_json writes it. A state with elements lying in
// a base takes them from the stored text, which must be that base; otherwise
// this fails with "Invalid workspace state" and forgets the kept state.
Result<std::string> state_text(Database& db, const StoredWorkspace& stored, const OutlinedState& state);

// The business's state as its readers see it, given its stored text as the
// caller has just read it in this transaction: that text as it is when no
// change is pending or when it cannot be read (the changes pending on it are
// then left out, and standard error says so), otherwise the current state's
// text.
Result<std::string> current_state_string(Database& db, const StoredWorkspace& stored, std::string stored_text);

// The same, reading the stored text itself.
Result<std::string> current_state_string(Database& db, const StoredWorkspace& stored);

// Refuses a state text handed in whole that nests deeper than kMaxStateDepth,
// with kJsonTooDeepMessage: its backups could not be restored.
Status check_state_nesting(std::string_view text);

// Stores the text as the business's state; "Business not found" when no
// business has the id. The store moves the revision and the text generation.
// The pending changes go: the text holds them, or, for a text put in place of
// one that could not be read, they are kept aside (the store's triggers keep
// aside whatever another tool's write of the text leaves pending).
enum class PendingOnText { held, kept_aside };
Status write_stored_text(Database& db, const std::string& business_id, const std::string& text,
                         PendingOnText pending = PendingOnText::held);

// Stores the state whole, its base read as state_text reads it, and gives the
// store as it stands then, with the state lying in the text just stored.
struct WrittenWhole {
  StoredWorkspace stored;
  OutlinedState state;
};
Result<WrittenWhole> write_state_whole(Database& db, const StoredWorkspace& stored, const OutlinedState& state);

// Keeps the state as the one stored once the transaction commits, when it is
// the state as the Workspace gives it. Called after the commit.
void keep_workspace_text(Database& db, const StoredWorkspace& stored, OutlinedState state);

}  // namespace quorin
