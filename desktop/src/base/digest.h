#pragma once
// Message digests (OpenSSL).

#include <string>
#include <string_view>

namespace quorin {

// The 32 raw bytes of the SHA-256 digest.
std::string sha256(std::string_view bytes);

}  // namespace quorin
