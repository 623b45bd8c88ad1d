#pragma once
// Texts read out of request bodies and portal accounts, where a member that
// is missing or not a JSON text counts as absent.

#include <optional>
#include <string>

#include "base/json.h"

namespace quorin {

// The member's text; none when the value is not an object, the member is
// missing or it is not a text.
std::optional<std::string> text_member(const Json& object, const char* name);

// The same, with the empty text for none.
std::string body_text(const Json& body, const char* name);

}  // namespace quorin
