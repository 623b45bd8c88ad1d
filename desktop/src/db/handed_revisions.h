#pragma once
// The revisions this process has handed its interface, each with the state
// it named (Database::handed_revisions). A revision comes back to the store
// with every save the interface makes; the save is taken only while the store
// holds the state that revision was last handed out for. A revision never
// handed out names no state, and a save at it is refused as stale: the
// interface then reads the workspace again and is handed one.

#include <cstdint>
#include <string>

#include "base/result.h"
#include "db/database.h"

namespace quorin {

// Remembers that the interface is being handed the business's state at
// `revision`, of the given state generation, both read from the store
// together; it takes the place of what the revision named before. Fails only
// with the poisoned-lock message.
Status remember_handed_revision(Database& db, const std::string& business_id, int64_t revision,
                                int64_t state_generation);

// The same with the lock held.
void remember_handed_revision_locked(Database& db, const std::string& business_id, int64_t revision,
                                     int64_t state_generation);

// Whether `revision` was last handed out for the business's state of that
// generation. Called with the lock held.
bool handed_out_for(const Database& db, const std::string& business_id, int64_t revision,
                    int64_t state_generation);

}  // namespace quorin
