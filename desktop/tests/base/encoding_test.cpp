#include "base/encoding.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "base/random.h"

namespace quorin {
namespace {

std::string openssl_base64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(n);
  return out;
}

TEST(Base64, AgreesWithOpenSslAndRoundTrips) {
  for (size_t length = 0; length < 70; ++length) {
    std::string bytes = random_bytes(length);
    std::string text = to_base64(bytes);
    EXPECT_EQ(text, openssl_base64(bytes)) << length;
    EXPECT_EQ(from_base64(text), bytes) << length;
  }
}

TEST(Base64, RefusesMalformedText) {
  for (const char* text : {"abc", "ab=c", "a===", "ab!d", "ab==cd==", "=abc"}) {
    EXPECT_FALSE(from_base64(text).has_value()) << text;
  }
}

TEST(Hex, LowerCaseOutUpperCaseAcceptedIn) {
  EXPECT_EQ(to_hex(std::string("\x00\xab\xff", 3)), "00abff");
  EXPECT_EQ(from_hex("00ABff"), std::string("\x00\xab\xff", 3));
  for (const char* text : {"0", "0g", "zz"}) EXPECT_FALSE(from_hex(text).has_value()) << text;
}

}  // namespace
}  // namespace quorin
