#pragma once
// A commit that made its business's pending changes due for a fold answers
// first; the fold runs after it on the pool, so that no commit pays for it.

#include <memory>
#include <string>

#include "db/store.h"

namespace quorin {

// Queues fold_pending_changes (db/store.h) for the business on the
// blocking pool. A fold that fails leaves the changes pending; the next
// commit that finds them due queues it again.
void fold_pending_changes_later(std::shared_ptr<Database> database, std::string business_id);

}  // namespace quorin
