#pragma once
// The one random source: the operating system's, through OpenSSL.

#include <string>

namespace quorin {

// `count` bytes from the system's cryptographic random source.
std::string random_bytes(size_t count);

// 32 random bytes as 64 lower-case hexadecimal digits.
std::string random_token_hex();

// A random (version 4) UUID in its lower-case 8-4-4-4-12 form.
std::string uuid_v4();

}  // namespace quorin
