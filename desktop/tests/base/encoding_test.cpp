/*
 * Holds the encoders to outside references and to each other. Base64 text is compared with
 * OpenSSL's encoder and then read back, hex with fixed bytes, and the UTF-8 functions must agree
 * with one another over a single table of byte strings. Malformed Base64 or hex must come back as
 * an empty optional, not as partial bytes.
 */
#include "base/encoding.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "base/random.h"

namespace quorin {
namespace {

std::string openssl_base64(const std::string& bytes) {
  // Four characters for each started group of three bytes, plus one for the zero that
  // EVP_EncodeBlock writes at the end: 4 bytes need 4 * (6 / 3) + 1 = 9.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  // The returned count leaves out the closing zero, so the 9 above shrink to 8 and the strings
  // compare equal.
  out.resize(n);
  return out;
}

TEST(Base64, AgreesWithOpenSslAndRoundTrips) {
  // Lengths 0 to 69 take in empty input and each remainder modulo three, so texts with no, one and
  // two padding signs all occur.
  for (size_t length = 0; length < 70; ++length) {
    std::string bytes = random_bytes(length);
    std::string text = to_base64(bytes);
    EXPECT_EQ(text, openssl_base64(bytes)) << length;
    EXPECT_EQ(from_base64(text), bytes) << length;
  }
}

TEST(Base64, RefusesMalformedText) {
  // Wrong lengths, padding too early or too long, a character outside the alphabet, and text going
  // on after its padding.
  for (const char* text : {"abc", "ab=c", "a===", "ab!d", "ab==cd==", "=abc"}) {
    EXPECT_FALSE(from_base64(text).has_value()) << text;
  }
}

TEST(Hex, LowerCaseOutUpperCaseAcceptedIn) {
  // The length is spelled out because the bytes begin with a zero, at which a plain literal would
  // end.
  EXPECT_EQ(to_hex(std::string("\x00\xab\xff", 3)), "00abff");
  EXPECT_EQ(from_hex("00ABff"), std::string("\x00\xab\xff", 3));
  for (const char* text : {"0", "0g", "zz"}) EXPECT_FALSE(from_hex(text).has_value()) << text;
}

// The edges of UTF-8: the first and last character of each length, and the
// overlong forms, surrogates, values past U+10FFFF and cut sequences just
// beyond them. A text is valid exactly when replacing its invalid sequences
// leaves it as it was.
TEST(Utf8, ValidExactlyWhenNothingIsReplaced) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"\x7F", true},
      {"\xC2\x80", true},
      {"\xDF\xBF", true},
      {"\xE0\xA0\x80", true},
      {"\xED\x9F\xBF", true},
      {"\xEE\x80\x80", true},
      {"\xF0\x90\x80\x80", true},
      {"\xF4\x8F\xBF\xBF", true},
      {"\x80", false},
      {"\xC0\xAF", false},
      {"\xC1\xBF", false},
      {"\xE0\x9F\xBF", false},
      {"\xED\xA0\x80", false},
      {"\xF0\x8F\xBF\xBF", false},
      {"\xF4\x90\x80\x80", false},
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
      {"\xE2\x82", false},
      {"a\xF0\x9F\x98", false},
      {std::string("\0", 1), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(with_invalid_utf8_replaced(c.bytes) == c.bytes, c.valid) << testing::PrintToString(c.bytes);
    // Decoding must put its replacements exactly where the direct replacement does, so this also
    // holds for the invalid rows.
    EXPECT_EQ(encode_utf8(decode_utf8(c.bytes)), with_invalid_utf8_replaced(c.bytes)) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace quorin
