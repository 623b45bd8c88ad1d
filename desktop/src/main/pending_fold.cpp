/*
 * Hands a fold to the blocking pool and does not wait for its outcome.
 */
#include "main/pending_fold.h"

#include "base/blocking_pool.h"
#include "db/store.h"

namespace quorin {

void fold_pending_changes_later(std::shared_ptr<Database> database, std::string business_id) {
  // The task owns its share of the database, which keeps it alive until the fold has run.
  blocking_pool().submit([database = std::move(database), business_id = std::move(business_id)] {
    (void)fold_pending_changes(*database, business_id);
  });
}

}  // namespace quorin
