#pragma once
// Each business's whole WorkspaceState, stored as one JSON text in its row.
// Every operation holds the lock for its whole run and works in one
// transaction; those that write take the file's write lock first, waiting for
// another connection's writer up to the busy timeout: any failure leaves the
// stored state exactly as it was. None checks who is signed in; the callers do.

#include <functional>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "db/accounts.h"
#include "db/database.h"
#include "db/handed_views.h"
#include "db/state_changes.h"

namespace quorin {

inline constexpr const char* kInvalidRegistryPayloadMessage = "Invalid registry payload";
inline constexpr const char* kInvalidPeoplePayloadMessage = "Invalid people payload";
inline constexpr const char* kUnknownCatalogKindMessage = "Unknown catalog kind";
inline constexpr const char* kWorkspaceNotFoundMessage = "Workspace not found";
inline constexpr const char* kStaleRevisionMessage = "The workspace changed while this action ran. Please try again.";

// Replaces the business's state with the given text, stored as given, whatever
// the stored text holds (a restore, and tests that set a state up): callers
// pass the compact, key-sorted text of write_json. Fails with "Business not
// found" when no business has the id, and with "JSON nested deeper than 512
// levels" for a state nesting deeper than kMaxStateDepth (as do the other
// writes of a whole state below), which nothing could restore once backed up.
Status save_workspace_state(Database& db, const std::string& business_id, const std::string& state);

// The same, giving the business's row as it stands once the state is
// committed: read in the same transaction, so no other write comes in between,
// and with the given text as its state instead of reading the row's back.
// Refuses a stored text that cannot be read (check_state_readable,
// db/workspace_text.h), which stays as it is.
Result<Business> commit_workspace_state(Database& db, const std::string& business_id, std::string state);
// The same for a state the caller holds parsed: its members are checked as
// they are, the text written from it never read again.
Result<Business> commit_parsed_workspace_state(Database& db, const std::string& business_id, const Json& state);

// Replaces the business's state with the given text as save_workspace_state
// does, in the same transaction as `keep` is handed the state it replaces,
// as its readers see it: nothing can be committed in between, so what `keep`
// is handed is exactly what the new text replaces. A failure of `keep` stores
// nothing. `keep` runs holding the store: it must not use it.
Status replace_workspace_state(Database& db, const std::string& business_id, const std::string& state,
                               const std::function<Status(const std::string& replaced)>& keep);

// Changes part of the business's state in place: a route that read the
// state, did slow work and wrote the state back would overwrite a commit
// made in between, so it does the slow work first and then changes the state
// read here. Reads the state, lets `change` alter it and stores the result as
// compact JSON, in one transaction: a failure anywhere leaves the stored
// state as it was. Fails with "Workspace not found" when no business has the
// id, as parse_stored_state does (db/stored_state.h) when the stored text
// cannot be read, or with `change`'s own failure. `change` runs holding the
// store: it must be quick and must not use it.
Status update_workspace_state(Database& db, const std::string& business_id,
                              const std::function<Status(Json& state)>& change);

// The top-level "settings" member of the business's state as the Workspace
// gives it, when the state is the one the named view was handed out for
// (db/handed_views.h): an object holding that one member, or none when
// the state has none. Fails with the stale-revision message for any other
// state, and as current_workspace_text does.
Result<Json> settings_at_revision(Database& db, const std::string& business_id, const ViewName& name);

// Whether the named view (db/handed_views.h) still names the business's
// stored state: false once another writer stored a state after it, or the
// revision came back for another state. Reads the revision row and the count
// of changes pending (read_stored_workspace, db/workspace_text.h), never the
// state. Fails with "Business not found" or the store's failure.
Result<bool> view_is_current(Database& db, const std::string& business_id, const ViewName& name);

// The business's state as the Workspace gives it, written as write_json
// writes it, with the name of a new view of it handed to the interface
// (db/handed_views.h): read under the lock in one transaction, from the
// kept state while it is current. Fails with "Business not found", or as
// parse_stored_state does (db/stored_state.h) for a stored text that cannot
// be read.
struct CurrentStateText {
  ViewName name;
  std::string text;
};
Result<CurrentStateText> current_state_text(Database& db, const std::string& business_id);

// A commit of changes: the name of the state stored, the revision stored
// with the view the save named (its view empty for a catalog given as its
// text, which names none).
struct CommittedChanges {
  ViewName name;
  // The pending changes have grown enough for fold_pending_changes to write them.
  bool fold_due = false;
};

// Applies the changes to the business's state as the Workspace gives it
// (db/workspace_text.h) and stores the result as write_json would write it,
// in one transaction, when the stored state is still the one the named view
// was handed out for. Fails with the stale-revision message otherwise,
// "Invalid workspace state" for changes that do not fit the state, and with
// the store's message; a failure stores nothing. The state stored is handed
// to the interface by the next revision of the same view, and remembered so.
Result<CommittedChanges> commit_state_changes(Database& db, const std::string& business_id, const ViewName& name,
                                              StateChanges changes);

// Writes the business's state whole once its pending changes (db/state_log.h)
// have grown halfway to what a commit allows, keeping its revision and its
// state generation: the state is the same, so a commit made against that
// revision still applies. Meant to run once a commit whose changes made it
// due has been answered, so that no commit pays for it; does nothing while
// the changes are few, unless asked to fold them whatever their number.
enum class FoldWhen { due, any_pending };
Status fold_pending_changes(Database& db, const std::string& business_id, FoldWhen when = FoldWhen::due);

// Folds the pending changes of every business, whatever their number, so
// that each stored text is whole: at sign-out and when the program closes.
// Goes on past a business that fails and answers the first failure.
Status fold_all_pending_changes(Database& db);

// Merges one catalog into the business's stored state and writes the state
// back as compact JSON with keys sorted at every level. The kind, compared
// byte for byte:
// - "services", "products": the payload, whatever its type, becomes that member;
// - "registry": an object ("Invalid registry payload" otherwise) whose
//   `equipment` and `serviceZones`, where present, replace the state's;
// - "people": an object ("Invalid people payload" otherwise) whose clients,
//   employees, sites, assets, roles, roleCatalog, roleSequence,
//   attendanceStandardMinutes and attendance, where present, replace the state's;
// - anything else: "Unknown catalog kind".
// The stored state is checked first: no row fails with the database's no-row
// text, and one that cannot be read as parse_stored_state does
// (db/stored_state.h), whatever the kind. Gives the
// revision stored, and whether a fold is due, as a commit of changes does.
// The interface, answered no revision, counts one on from the name it held:
// each name handed out for the state merged into is followed by the next
// revision of its view, naming the new state (follow_views_locked).
Result<CommittedChanges> store_catalog(Database& db, const std::string& business_id, const std::string& kind,
                                       Json payload);

}  // namespace quorin
