#pragma once
// Readers of a call's arguments by name. A missing or mistyped argument is
// refused with a message that names the argument and the command; the
// command's own checks and body then do not run.

#include <optional>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "shell/ipc.h"

namespace quorin {

// A JSON string member.
Result<std::string> read_text_arg(const IpcCall& call, const std::string& name);

// The byte array argument "bytes": an array of integers 0 to 255.
Result<std::string> read_bytes_arg(const IpcCall& call);

// Any JSON value; none when the member is absent or null.
std::optional<Json> read_optional_json_arg(const IpcCall& call, const std::string& name);

}  // namespace quorin
