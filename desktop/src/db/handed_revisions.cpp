/*
 * Keeps a short list of which state each revision given to the interface stood for, and answers
 * whether a revision still names a given state. The list lives in the Database and is guarded by
 * its lock.
 */
#include "db/handed_revisions.h"

#include <algorithm>

#include "db/statement.h"

namespace quorin {

Status remember_handed_revision(Database& db, const std::string& business_id, int64_t revision,
                                int64_t state_generation) {
  return with_lock(db, [&](Database& db) -> Status {
    remember_handed_revision_locked(db, business_id, revision, state_generation);
    return {};
  });
}

void remember_handed_revision_locked(Database& db, const std::string& business_id, int64_t revision,
                                     int64_t state_generation) {
  std::vector<HandedRevision>& handed = db.handed_revisions;
  // Removing the earlier entry first keeps one per business and revision, and keeps a renewal from
  // pushing out another entry when the list is full.
  std::erase_if(handed, [&](const HandedRevision& earlier) {
    return earlier.business == business_id && earlier.revision == revision;
  });
  if (handed.size() >= kHandedRevisionsKept) handed.erase(handed.begin());
  handed.push_back(HandedRevision{business_id, revision, state_generation});
}

// With revision 7 handed out at generation 2, asking for 7 at generation 3 gives false.
bool handed_out_for(const Database& db, const std::string& business_id, int64_t revision,
                    int64_t state_generation) {
  return std::any_of(db.handed_revisions.begin(), db.handed_revisions.end(), [&](const HandedRevision& handed) {
    return handed.business == business_id && handed.revision == revision &&
           handed.state_generation == state_generation;
  });
}

}  // namespace quorin
