#pragma once
// The views of a business's state this process has handed its interface
// (Database::handed_views). The interface holds a view by its name, the
// revision with a view text, and sends that name with every save it makes;
// a save's answer names the state it stored by the next revision and the same
// view text, as the interface counts one on from the name it held. A save is
// taken only while the store holds the state its name was handed out for.
//
// A revision alone is not enough: another tool may put an earlier copy of the
// file back and another writer count on from there, so that one revision
// comes back for another state. A read hands out the name the state read
// already goes by, so that the interface never holds two names of one state;
// a state with none gets a new random name. Whenever the file's schema moves
// (as putting a file back moves it) the process forgets every view handed
// out: a name forgotten names no state again, even the same one.
//
// A name never handed out, or forgotten, names no state, and a save in it is
// refused as stale: the interface then reads the workspace again and is
// handed one.

#include <cstdint>
#include <string>

#include "db/database.h"
#include "db/store.h"

namespace quorin {

// The same as hand_out_view (db/store.h), with the lock held.
ViewName hand_out_view_locked(Database& db, const std::string& business_id, int64_t revision,
                              int64_t state_generation);

// Remembers the name as naming the business's state of that generation, in
// the place of what it named before. Called with the lock held.
void remember_view_locked(Database& db, const std::string& business_id, const ViewName& name,
                          int64_t state_generation);

// Whether the name was handed out for the business's state of that
// generation. Called with the lock held.
bool handed_out_for(const Database& db, const std::string& business_id, const ViewName& name,
                    int64_t state_generation);

// For a save that names no view (a catalog given as its text, answered
// without one): the interface counts one on from the name it holds of the
// state written over, so each name handed out for the state at `revision`,
// of `state_generation`, is followed by the next revision of its view, naming
// the state written, of `written_generation`. Called with the lock held.
void follow_views_locked(Database& db, const std::string& business_id, int64_t revision, int64_t state_generation,
                         int64_t written_generation);

// Forgets every view handed out, so that no name handed out before is taken
// again. Called with the lock held.
void forget_handed_views(Database& db);

}  // namespace quorin
