#pragma once
// The automatic-backup thread of the running program: it checks the
// signed-in business every minute until the program ends.

#include <memory>

#include "base/result.h"
#include "main/backend_state.h"

namespace quorin {

// Starts the automatic-backup thread with its own reference to the state;
// fails only when the thread cannot be started.
Status start_automatic_backup_thread(std::shared_ptr<BackendState> backend);

}  // namespace quorin
