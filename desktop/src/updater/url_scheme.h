#pragma once
// The scheme of an address, as the URL parser of the HTTPS client reads it.

#include <optional>
#include <string>

namespace quorin {

// The scheme in lower case when the text parses as an absolute URL with a
// host; none otherwise.
std::optional<std::string> url_scheme(const std::string& url);

}  // namespace quorin
