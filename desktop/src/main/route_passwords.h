#pragma once
// The owner's master password: "master-password" sets the first one after the
// first sign-in, "password" changes it. Both are guarded.

#include "main/api_dispatch.h"

namespace quorin {

inline constexpr const char* kMasterPasswordRuleMessage =
    "Master password must match and be at least 8 characters long.";
inline constexpr const char* kNewMasterPasswordRuleMessage =
    "New master password must match and contain at least 8 characters.";
inline constexpr const char* kCurrentPasswordIncorrectMessage = "Current master password is incorrect.";

ApiResult master_password_route(BackendState& backend, const RouteRequest& request);

// Checks the current master password like a sign-in does (wrong ones count
// toward the 30-second lock), stores the new one and carries the caller's
// session, with its profile token, over to a new session token.
ApiResult password_change_route(BackendState& backend, const RouteRequest& request);

}  // namespace quorin
