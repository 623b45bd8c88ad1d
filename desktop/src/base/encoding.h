#pragma once
// Hexadecimal, percent-escaped and Base64 text forms of byte strings, and
// byte strings read as UTF-8 text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// Lower-case, two digits per byte, high half first.
std::string to_hex(std::string_view bytes);
// Accepts upper- and lower-case digits; none for odd length or a non-digit.
std::optional<std::string> from_hex(std::string_view text);

// Whether the two texts are the same but for the case of ASCII letters.
bool equal_ignoring_ascii_case(std::string_view left, std::string_view right);

// "%" and two hexadecimal digits become their byte; any other "%" stays as
// it is, as browsers leave it.
std::string percent_decoded(std::string_view text);

// The UTF-8 sequence that begins at `at` (within the bytes): a whole
// character, valid, of its length, with its code point; or the longest start
// of one that the bytes break (at least one byte), not valid. Overlong forms,
// surrogates and values past U+10FFFF are never valid.
struct Utf8Sequence {
  size_t length = 0;
  bool valid = false;
  char32_t code_point = 0;  // when valid
};
Utf8Sequence utf8_sequence_at(std::string_view bytes, size_t at);

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& text, char32_t code_point);

// Whether the bytes are UTF-8 text throughout.
bool is_valid_utf8(std::string_view bytes);

// The bytes as UTF-8 text, as a browser decodes them: each invalid sequence
// (the longest start of a character, or else one byte) becomes U+FFFD.
std::string with_invalid_utf8_replaced(std::string_view bytes);

// The characters of the bytes read as UTF-8, each invalid sequence read as
// U+FFFD as above, so any byte string decodes.
std::u32string decode_utf8(std::string_view bytes);

std::string encode_utf8(std::u32string_view text);

// Standard alphabet with "=" padding (RFC 4648).
std::string to_base64(std::string_view bytes);
// Standard alphabet; the length must be a multiple of 4 with correct padding.
std::optional<std::string> from_base64(std::string_view text);

}  // namespace quorin
