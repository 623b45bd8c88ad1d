#pragma once
// The Google sign-in attempts in progress, shared by the routes that start,
// poll and cancel them and by each attempt's loopback listener thread.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "base/guarded.h"
#include "base/json.h"

namespace quorin {

// One attempt; the map key is its id (64 lower-case hexadecimal digits).
struct PendingGoogleSignIn {
  struct Waiting {};     // created, no redirect yet
  struct Exchanging {};  // the redirect arrived; the code is with the portal
  struct Succeeded {
    Json account;  // the PortalAccount
  };
  struct Failed {
    std::string message;
  };

  std::string state;          // the OAuth "state" parameter
  std::string code_verifier;  // the PKCE verifier
  std::string redirect_uri;   // "http://127.0.0.1:<port>/api/google/callback"
  std::chrono::steady_clock::time_point expires_at;
  std::variant<Waiting, Exchanging, Succeeded, Failed> outcome;
};

inline constexpr const char* kOAuthLockPoisonedMessage = "OAuth lock poisoned";

// The map behind the OAuth lock.
using PendingGoogleSignIns = Guarded<std::map<std::string, PendingGoogleSignIn>>;

}  // namespace quorin
