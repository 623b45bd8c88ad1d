#pragma once
// The native normal form of an e-mail address.

#include <string>
#include <string_view>

namespace quorin {

// Removes leading and trailing Unicode white space, then lower-cases with full
// Unicode case mapping. Text that is not valid UTF-8 is only trimmed of ASCII
// white space and lower-cased in its ASCII letters.
std::string normalize_email(std::string_view email);

}  // namespace quorin
