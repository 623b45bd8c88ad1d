#pragma once
// Command bodies that block (the store, the portal, documents, dialogs) run
// on the pool for blocking work and answer the call from there.

#include <functional>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "shell/ipc.h"

namespace quorin {

// Runs `body` as one task of the pool and answers with its result. A task
// that throws answers "The <task> task failed: <what>"; one that is dropped
// before it runs answers "The <task> task was cancelled".
void answer_on_blocking_pool(std::string task_name, IpcResponder responder, std::function<Result<Json>()> body);

// The same for a body that answers with JSON text it has written itself.
void answer_text_on_blocking_pool(std::string task_name, IpcResponder responder,
                                  std::function<Result<std::string>()> body);

}  // namespace quorin
