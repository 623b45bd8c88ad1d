/*
 * Draws bytes from OpenSSL's generator and shapes them into hexadecimal tokens and UUIDs. Both go
 * through random_bytes, so a failed draw throws instead of giving a predictable value.
 */
#include "base/random.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "base/encoding.h"

namespace quorin {

std::string random_bytes(size_t count) {
  std::string bytes(count, '\0');
  if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
    // The system's random source is gone; nothing secret can be made safely.
    throw std::runtime_error("Random source unavailable");
  }
  return bytes;
}

std::string random_token_hex() { return to_hex(random_bytes(32)); }

std::string uuid_v4() {
  std::string bytes = random_bytes(16);
  // The high half of byte 6 becomes the version: 0xAB turns into 0x4B.
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
  // The top two bits become 10, the variant: 0xFF turns into 0xBF.
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  std::string hex = to_hex(bytes);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

}  // namespace quorin
