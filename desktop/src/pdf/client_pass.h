#pragma once
// The images of a regular client's pass, answered by the backend's "pass"
// route. The route runs the owner-session guard, reads the client id from
// its query ("Client not found" without one) and parses the stored state.

#include <string_view>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

// {"qr": qr_svg, "barcode": code128_svg} of the `passId` of the first client
// in `clients` whose `id` is `client_id`. Fails with "No regular client pass"
// when there is no such client or its `passId` is not a non-empty text, and
// with the image's own message when a symbol cannot be drawn. Nothing is
// stored.
Result<Json> client_pass_images(const Json& state, std::string_view client_id);

}  // namespace quorin
