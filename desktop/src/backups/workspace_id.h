#pragma once
// The business id that every backup operation checks before it touches a file:
// the id names the policy file and the backup folder, so it must be a UUID text.

#include <string_view>

#include "base/result.h"

namespace quorin {

inline constexpr const char* kInvalidBackupWorkspaceMessage = "Invalid Backup Workspace.";
inline constexpr size_t kWorkspaceIdLength = 36;

// Exactly 36 bytes, each a hexadecimal digit of either case or "-"; otherwise
// "Invalid Backup Workspace.".
Status check_workspace_id(std::string_view business_id);

}  // namespace quorin
