#pragma once
// The Google sign-in routes, none of which needs a session: "google/start"
// opens an attempt in the browser, "google/poll" signs the account in once
// the attempt succeeded, "google/cancel" drops it.

#include "google_login/google_sign_in.h"
#include "main/api_dispatch.h"

namespace quorin {

inline constexpr const char* kGoogleAttemptIdMissingMessage = "Google sign-in attempt ID is missing.";

// Starts an attempt with the device owner's e-mail, if any, as login hint.
ApiResult google_start(BackendState& backend, const GoogleSignInPeers& peers);

// {"pending": true} while the attempt waits; {"workspace": W} once signed
// in, with the owner's Google picture stored when it can be fetched
// (`picture_trust` is the system's store except in tests).
ApiResult google_poll(BackendState& backend, const Json& body, const HttpsTrust& picture_trust);

ApiResult google_start_route(BackendState& backend, const RouteRequest& request);
ApiResult google_poll_route(BackendState& backend, const RouteRequest& request);
ApiResult google_cancel_route(BackendState& backend, const RouteRequest& request);

}  // namespace quorin
