#pragma once
// Proof Key for Code Exchange (RFC 7636) with the S256 method.

#include <string>
#include <string_view>

namespace quorin {

// Base64 with the URL-safe alphabet and no padding (RFC 4648 section 5).
std::string base64url(std::string_view bytes);

// A new verifier: 32 random bytes, 43 characters of base64url.
std::string new_code_verifier();

// base64url of the SHA-256 digest of the verifier's ASCII text.
std::string code_challenge(std::string_view verifier);

}  // namespace quorin
