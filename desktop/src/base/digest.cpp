/*
 * Hashes the input in one call and builds the result with its length, since a digest may contain
 * zero bytes.
 */
#include "base/digest.h"

#include <openssl/evp.h>

namespace quorin {

std::string sha256(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<char*>(digest), length);
}

}  // namespace quorin
