#pragma once
// Google sign-in for an installed application: Google's consent page opens in
// the system browser, which is sent back to a one-shot listener on the
// loopback address; the authorization code and its PKCE verifier go to the
// maker's portal, which answers the portal account of that Google user. The
// interface starts an attempt, polls it until it has an outcome, or cancels
// it.
//
// The OAuth lock (the lock of the pending map) is held only for map work,
// never while the browser starts, the portal answers or the listener waits.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "google_login/loopback_listener.h"
#include "google_login/pending_sign_in.h"
#include "net/https_client.h"
#include "portal/portal_state.h"

namespace quorin {

inline constexpr std::chrono::seconds kGoogleSignInLifetime{300};
inline constexpr size_t kMaxPendingGoogleSignIns = 5;
// How long the listener waits for a request before it looks again whether
// its attempt is still wanted.
inline constexpr std::chrono::milliseconds kCallbackWait{250};
inline constexpr size_t kMaxAuthorizationCodeBytes = 8192;
inline constexpr std::string_view kGoogleCallbackPath = "/api/google/callback";

inline constexpr const char* kGoogleClientIdMissingMessage = "Google Desktop OAuth client ID is not configured.";
inline constexpr const char* kTooManyGoogleSignInsMessage = "Finish or cancel an existing Google sign-in first.";
inline constexpr const char* kGoogleSignInExpiredMessage = "Google sign-in expired. Please try again.";
inline constexpr const char* kGoogleSignInCancelledMessage = "Google sign-in was cancelled.";
inline constexpr const char* kGoogleRefusedMessage = "Google could not authorize this sign-in.";
inline constexpr const char* kGoogleCodeMissingMessage = "Google authorization code is missing.";
inline constexpr const char* kGoogleCallbackServerMessage = "Google sign-in could not be started. Please try again.";

// What an attempt reaches outside the program: the browser that shows
// Google's consent page, and the trust for the portal exchange (the system's
// store except in tests).
struct GoogleSignInPeers {
  std::function<Status(const std::string& url)> open_browser;
  HttpsTrust portal_trust;
};

// The system browser and the system's trust store.
GoogleSignInPeers system_google_sign_in_peers();

// Removes every attempt whose time is up at `now`.
void purge_expired_sign_ins(std::map<std::string, PendingGoogleSignIn>& attempts,
                            std::chrono::steady_clock::time_point now);

// Starts an attempt: binds the listener, records the attempt, opens Google's
// consent page (with the login hint when one is given) and starts the
// listener thread. Gives the attempt id.
Result<std::string> start_google_sign_in(std::shared_ptr<PendingGoogleSignIns> pending,
                                         std::shared_ptr<const PortalState> portal,
                                         const std::optional<std::string>& login_hint,
                                         const GoogleSignInPeers& peers);

// The query parameters of a callback request target; the last of repeated
// names wins.
struct CallbackParameters {
  std::optional<std::string> state;
  std::optional<std::string> code;
  std::optional<std::string> error;
};
CallbackParameters callback_parameters(std::string_view target);

enum class CallbackOutcome {
  Unmatched,  // no waiting attempt of this listener has that state: nothing changed
  Failed,
  Succeeded,
};

// Settles the attempt `attempt_id` when the callback carries its state and it
// is still waiting: marks it exchanging, asks the portal (outside the lock)
// and records the account or the failure.
CallbackOutcome handle_google_callback(PendingGoogleSignIns& pending, const PortalState& portal,
                                       const std::string& attempt_id, const std::string& client_id,
                                       const CallbackParameters& callback, const HttpsTrust& portal_trust);

// The body of an attempt's listener thread: serves the callback of its
// attempt, answers any other address 404, and stops after the callback that
// settled its attempt, once the attempt leaves the map, or after 300 s.
void run_google_callback_server(LoopbackListener listener, std::shared_ptr<PendingGoogleSignIns> pending,
                                std::shared_ptr<const PortalState> portal, std::string attempt_id,
                                std::string client_id, HttpsTrust portal_trust);

// None while the attempt waits; its PortalAccount once it succeeded, or its
// failure, both of which remove it.
Result<std::optional<Json>> poll_google_sign_in(PendingGoogleSignIns& pending, const std::string& attempt_id);

// Removes the attempt; its listener stops within about 250 ms.
void cancel_google_sign_in(PendingGoogleSignIns& pending, const std::string& attempt_id);

}  // namespace quorin
