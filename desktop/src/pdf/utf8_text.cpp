/*
 * Converts between UTF-8 bytes and code points, so that callers can count and classify characters
 * one by one.
 */
#include "pdf/utf8_text.h"

#include "base/encoding.h"

namespace quorin {

std::u32string decode_utf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  // A character takes at least one byte, so the byte count is room enough and the loop never
  // reallocates.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Sequence sequence = utf8_sequence_at(text, i);
    // A byte that starts no whole character is one replacement on its own.
    if (sequence.valid) {
      out.push_back(sequence.code_point);
      i += sequence.length;
    } else {
      out.push_back(kReplacement);
      // Stepping one byte lets decoding resume right after it: "a\xFFb" gives a, U+FFFD, b.
      ++i;
    }
  }
  return out;
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace quorin
