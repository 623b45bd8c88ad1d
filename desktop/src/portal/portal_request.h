#pragma once
// The one road to the maker's portal: a JSON POST under the portal's base
// address, reduced to the answer's JSON body or one message for the user.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "net/https_client.h"
#include "portal/portal_state.h"

namespace quorin {

// The whole exchange (connect, send, head and body) must end within this.
inline constexpr std::chrono::milliseconds kPortalTimeout{6000};
// Portal answers are small JSON objects; a larger answer counts as no answer.
inline constexpr size_t kMaxPortalAnswerBytes = 4 * 1024 * 1024;

inline constexpr const char* kPortalUrlMissingMessage = "Portal URL is not configured";
inline constexpr const char* kPortalRequiresHttpsMessage = "Portal requires HTTPS";
inline constexpr const char* kPortalUnreachableMessage =
    "Unable to reach the Quorin portal. Check your connection and try again.";
inline constexpr const char* kPortalRequestFailedMessage = "Portal request failed";

// The portal's own words for a refusal: `error` when given, else the
// answer's "status" when it is a text, else none.
std::optional<std::string> portal_status_text(const std::optional<std::string>& error, const Json& answer);

// What an answer of the portal says: its parsed JSON, unless the status is
// 400 or above, the body is not JSON or it says "success": false; each of
// those fails with the message the user sees. The portal's own words under
// 401 or 409 are a refusal of what was sent, coded as a check.
Result<Json> read_portal_answer(long status, std::string_view body);

// Posts `body` as compact JSON to the base address followed by `path`, with
// "Authorization: Bearer <token>" when a token is given. Gives the answer's
// parsed JSON unless the portal cannot be reached, answers a status of 400 or
// above, answers something that is not JSON, or answers "success": false; each
// of those fails with the message the user sees. `trust` is the system's
// store except in tests.
Result<Json> portal_request(const PortalState& portal, const std::string& path, const Json& body,
                            const std::optional<std::string>& token, const HttpsTrust& trust = {});

}  // namespace quorin
