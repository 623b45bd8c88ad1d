#pragma once
// "company/setup": the company's name, address, phone and logo, sent to the
// maker's portal under the session's profile token and then stored in the
// workspace settings; it ends the company setup of a Google-made account.
// Guarded.

#include "main/api_dispatch.h"

namespace quorin {

inline constexpr const char* kCompanySyncNeedsPortalSignInMessage =
    "Sign out and sign in with the device owner's Google account to sync your company.";

ApiResult company_setup_route(BackendState& backend, const RouteRequest& request);

}  // namespace quorin
