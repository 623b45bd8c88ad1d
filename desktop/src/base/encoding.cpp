/*
 * Converts byte strings to and from hexadecimal, percent escapes, Base64 and UTF-8. The
 * hexadecimal and Base64 decoders reject malformed input as a whole, while percent decoding and
 * the replacing UTF-8 readers keep going and return something for any input. utf8_sequence_at is
 * the one place that judges UTF-8: validation, replacement and decoding all step through the bytes
 * by the length it returns. from_hex likewise serves percent decoding. The only shared state is
 * the Base64 lookup table, which is constant once built.
 */
#include "base/encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quorin {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns -1 for a non-digit, which from_hex must test before it shifts and combines the halves.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Value of each Base64 digit, or -1; built once so that decoding large page
// images costs one lookup per character.
const std::array<int8_t, 256>& base64_values() {
  static const std::array<int8_t, 256> table = [] {
    std::array<int8_t, 256> values;
    values.fill(-1);
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int8_t>(i);
    return values;
  }();
  return table;
}

// The cast keeps the index within 0 to 255 where char is signed.
int base64_value(char c) { return base64_values()[static_cast<unsigned char>(c)]; }

}  // namespace

std::string to_hex(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  // Reading as unsigned char keeps the shift from producing a negative index for bytes above 0x7F.
  for (unsigned char byte : bytes) {
    text.push_back(kHexDigits[byte >> 4]);
    text.push_back(kHexDigits[byte & 0x0f]);
  }
  return text;
}

std::optional<std::string> from_hex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    int high = hex_value(text[i]);
    int low = hex_value(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>((high << 4) | low));
  }
  return bytes;
}

std::string percent_decoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie within the text: "%41%4" gives "A" followed by the unchanged "%4".
    if (text[i] == '%' && i + 2 < text.size()) {
      if (std::optional<std::string> byte = from_hex(text.substr(i + 1, 2))) {
        bytes += *byte;
        // Skips the two digits; the loop's own increment skips the "%".
        i += 2;
        continue;
      }
    }
    bytes += text[i];
  }
  return bytes;
}

// The caller must keep `at` below the size, as the lead byte is read unchecked. Example: E2 82 AC
// needs two more bytes; the lead gives 0x02, then 0x82, then 0x20AC. ED A0 80 stops at A0, which
// is above the 0x9F limit, and returns length 1, not valid.
Utf8Sequence utf8_sequence_at(std::string_view bytes, size_t at) {
  const auto lead = static_cast<uint8_t>(bytes[at]);
  if (lead < 0x80) return {1, true, lead};
  // How many bytes follow the lead, and the range the first of them must lie
  // in: the narrower ranges exclude overlong forms, surrogates and values past
  // U+10FFFF.
  size_t needed = 0;
  uint8_t lower = 0x80;
  uint8_t upper = 0xBF;
  char32_t code_point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    code_point = lead & 0x0F;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    code_point = lead & 0x07;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  }
  size_t length = 1;
  // Stops at the end of the input as well, so a truncated character returns the length of the part
  // that is there.
  while (length <= needed && at + length < bytes.size()) {
    const auto next = static_cast<uint8_t>(bytes[at + length]);
    if (next < lower || next > upper) break;
    code_point = (code_point << 6) | (next & 0x3F);
    // Only the first following byte has a narrowed range; later ones may be any continuation byte.
    lower = 0x80;
    upper = 0xBF;
    ++length;
  }
  // needed stays 0 for a byte that cannot begin a multi-byte character, such as a stray 0x80 or
  // 0xC0, making it an invalid sequence of length 1.
  const bool valid = needed > 0 && length == needed + 1;
  return {length, valid, valid ? code_point : 0};
}

// Does no checking of its own: a surrogate would be written as three bytes that utf8_sequence_at
// rejects. The branches pick the shortest form, so U+20AC takes the third and gives E2 82 AC.
void append_utf8(std::string& text, char32_t code_point) {
  if (code_point < 0x80) {
    text.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    text.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    text.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    text.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

bool is_valid_utf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    // ASCII bytes skip the full sequence check, which gives the same answer for them.
    if (static_cast<uint8_t>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Sequence sequence = utf8_sequence_at(bytes, i);
    if (!sequence.valid) return false;
    i += sequence.length;
  }
  return true;
}

std::string with_invalid_utf8_replaced(std::string_view bytes) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const Utf8Sequence sequence = utf8_sequence_at(bytes, i);
    // The longest start of a sequence is one replacement; the byte that broke
    // it is read afresh.
    if (sequence.valid) {
      text += bytes.substr(i, sequence.length);
    } else {
      text += kReplacement;
    }
    // The length is at least 1 even for an invalid sequence, so the loop always advances.
    i += sequence.length;
  }
  return text;
}

std::u32string decode_utf8(std::string_view bytes) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const Utf8Sequence sequence = utf8_sequence_at(bytes, i);
    text.push_back(sequence.valid ? sequence.code_point : kReplacement);
    i += sequence.length;
  }
  return text;
}

std::string encode_utf8(std::u32string_view text) {
  std::string bytes;
  // A lower bound only: characters outside ASCII take two to four bytes and the string grows as
  // needed.
  bytes.reserve(text.size());
  for (char32_t c : text) append_utf8(bytes, c);
  return bytes;
}

std::string to_base64(std::string_view bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, read as four 6-bit digits from the top: "Man" gives "TWFu".
    uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    text.push_back(kBase64Alphabet[(n >> 18) & 63]);
    text.push_back(kBase64Alphabet[(n >> 12) & 63]);
    text.push_back(kBase64Alphabet[(n >> 6) & 63]);
    text.push_back(kBase64Alphabet[n & 63]);
  }
  size_t rest = bytes.size() - i;
  // One byte left over fills two digits, with the low four bits of the second zero: "M" gives
  // "TQ==".
  if (rest == 1) {
    uint32_t n = uint8_t(bytes[i]) << 16;
    text.push_back(kBase64Alphabet[(n >> 18) & 63]);
    text.push_back(kBase64Alphabet[(n >> 12) & 63]);
    text.append("==");
  } else if (rest == 2) {
    // Two bytes left over fill three digits, with the low two bits of the third zero: "Ma" gives
    // "TWE=".
    uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    text.push_back(kBase64Alphabet[(n >> 18) & 63]);
    text.push_back(kBase64Alphabet[(n >> 12) & 63]);
    text.push_back(kBase64Alphabet[(n >> 6) & 63]);
    text.push_back('=');
  }
  return text;
}

std::optional<std::string> from_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    std::array<int, 4> v{};
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding counts only in the last two places of the last group. Elsewhere "=" falls through
      // to the lookup and is rejected as a non-digit.
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++padding;
        continue;
      }
      if (padding > 0) return std::nullopt;  // data after padding
      v[k] = base64_value(c);
      if (v[k] < 0) return std::nullopt;
    }
    // Padding digits count as zero and only shift the others into place: "TQ==" gives 0x4D0000,
    // and with two paddings just the top byte, "M", is kept.
    uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    bytes.push_back(static_cast<char>((n >> 16) & 0xff));
    if (padding < 2) bytes.push_back(static_cast<char>((n >> 8) & 0xff));
    if (padding < 1) bytes.push_back(static_cast<char>(n & 0xff));
  }
  return bytes;
}

bool equal_ignoring_ascii_case(std::string_view left, std::string_view right) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The form with both ends returns false for different lengths instead of reading past the
  // shorter text. Bytes outside ASCII must match exactly.
  return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace quorin
