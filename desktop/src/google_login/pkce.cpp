/*
 * Produces the PKCE verifier and its challenge, both passed through one unpadded, URL-safe Base64
 * conversion.
 */
#include "google_login/pkce.h"

#include "base/digest.h"
#include "base/encoding.h"
#include "base/random.h"

namespace quorin {

std::string base64url(std::string_view bytes) {
  std::string text = to_base64(bytes);
  // For empty text, npos + 1 wraps to 0, so nothing is erased.
  text.erase(text.find_last_not_of('=') + 1);
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return text;
}

std::string new_code_verifier() { return base64url(random_bytes(32)); }

std::string code_challenge(std::string_view verifier) { return base64url(sha256(verifier)); }

}  // namespace quorin
