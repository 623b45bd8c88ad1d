#pragma once
// The program's one end, once its event loop has ended. Every thread the
// program started (the pool's tasks: backup runs and lists, restores, folds,
// documents, saves, an update download; the automatic backups; a Google
// sign-in's wait) is asked to stop and waited for, the pending changes are
// folded, and only then may the process run its exit handlers.

#include <chrono>
#include <memory>

#include "main/backend_state.h"

namespace quorin {

// How long the end waits for the threads under way to return.
inline constexpr std::chrono::seconds kProgramEndWait{30};

// The update install of `backend` stops when the program's end begins.
void stop_update_install_at_end(const std::shared_ptr<BackendState>& backend);

// Ends the program with `code`: returns it once every thread the program
// started has returned. When one still runs after `wait`, the process ends
// here with `code` without its exit handlers, which would destroy objects
// such a thread uses.
int end_program(int code, std::chrono::milliseconds wait = kProgramEndWait);

}  // namespace quorin
