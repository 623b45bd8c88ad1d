#pragma once
// The command table: the 14 commands that the interface may call.

#include "shell/ipc.h"

namespace quorin {

// Takes a call whose name is one of the 14 commands and answers it; returns
// false without answering for any other name.
bool invoke_handler(const IpcCall& call, const IpcResponder& responder);

}  // namespace quorin
