#include "main/command_table.h"

#include <algorithm>

#include "main/command_permissions.h"

namespace quorin {

bool invoke_handler(const IpcCall& call, const IpcResponder& responder) {
  const auto& names = command_names();
  if (std::find(names.begin(), names.end(), call.command) == names.end()) return false;
  responder.reject("The " + call.command + " command is not available in this build");
  return true;
}

}  // namespace quorin
