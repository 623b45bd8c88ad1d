#pragma once
// The test host's lines. A request is one JSON object per line:
//   {"id": <any>, "cmd": <command name>, "args": <object>, "dialog": <answer>}
// where "dialog", when present, is what a dialog of this call answers: a path
// text, or null for a cancelled dialog. A line for the host itself is
//   {"id": <any>, "host": "hold-dialogs" | "open-dialogs"}
// after "hold-dialogs" every dialog shown stays open, as one the owner has
// not answered yet, until "open-dialogs" (or the end of input) lets them all
// answer. Each answer is one line, written when the call completes (at once
// for a line for the host, whose value is null):
//   {"id": <id>, "ok": true, "value": <JSON>} or {"id": <id>, "ok": false, "error": <text>}
// and a refusal that carries a code also has "refusal": refusal_answer(...).

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "shell/ipc.h"

namespace quorin::host {

// What a dialog of the call answers: unset means "as the host's default".
struct DialogScript {
  bool given = false;
  std::optional<std::string> path;  // none: cancelled
};

struct HostRequest {
  Json id;
  IpcCall call;
  DialogScript dialog;
  std::string host;  // what a line for the host asks; empty for a call
};

// Fails with "Invalid IPC message" for a line that is not such an object.
Result<HostRequest> read_request(std::string_view line);

std::string value_line(const Json& id, std::string_view value_json_text);
std::string error_line(const Json& id, const Failure& failure);

}  // namespace quorin::host
