#pragma once
// The sign-in screen's routes, none of which needs a session: "login",
// "register", "logout" and "auth/device-status".

#include <string>

#include "main/api_dispatch.h"
#include "net/https_client.h"

namespace quorin {

inline constexpr const char* kEmailAndPasswordRequiredMessage = "Email and password are required";
inline constexpr const char* kRegistrationDetailsMessage =
    "Complete your business details and matching passwords (at least eight characters)";
inline constexpr size_t kMinimumPasswordBytes = 8;

// "This workspace is locked to <owner>. Only the primary admin account can sign in."
std::string workspace_locked_message(const std::string& owner_email);
// "An admin account (<owner>) is already registered on this device. Only one admin account is allowed."
std::string admin_registered_message(const std::string& owner_email);

enum class SignInKind { Login, Register };

// Signs the owner in (or up): with the master password once the owner's
// account has one, through the portal otherwise. `portal_trust` is the
// system's store except in tests.
ApiResult sign_in(BackendState& backend, const Json& body, SignInKind kind, const HttpsTrust& portal_trust);

// The same answer as written JSON text, byte for byte write_json of
// sign_in's: a sign-in with the master password has its Workspace written
// with the state's stored text copied in (create_session_text,
// main/owner_session.h), without parsing the state.
Result<std::string> sign_in_text(BackendState& backend, const Json& body, SignInKind kind,
                                 const HttpsTrust& portal_trust);

// {"locked", "email", "name", "hasMasterPassword"} of the device owner.
ApiResult device_status(BackendState& backend);

// Stops a running update install and waits for it as the program's end
// does, then forgets the current session and its profile token, deletes
// every stored session and clears the signed-in business.
ApiResult sign_out(BackendState& backend);

ApiResult login_route(BackendState& backend, const RouteRequest& request);
ApiResult register_route(BackendState& backend, const RouteRequest& request);
ApiResult logout_route(BackendState& backend, const RouteRequest& request);
ApiResult device_status_route(BackendState& backend, const RouteRequest& request);

}  // namespace quorin
