/*
 * Checks the length first and then byte by byte, returning the same message at the first mismatch.
 */
#include "backups/workspace_id.h"

#include <cctype>

namespace quorin {

Status check_workspace_id(std::string_view business_id) {
  if (business_id.size() != kWorkspaceIdLength) return fail(kInvalidBackupWorkspaceMessage);
  for (char c : business_id) {
    // isxdigit is undefined for negative values, which a plain char above 0x7F may be.
    if (c != '-' && !std::isxdigit(static_cast<unsigned char>(c))) return fail(kInvalidBackupWorkspaceMessage);
  }
  return {};
}

}  // namespace quorin
