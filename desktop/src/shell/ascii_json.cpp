#include "shell/ascii_json.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace quorin {

namespace {

bool is_ascii(unsigned char byte) { return byte < 0x80; }

// The code point of the UTF-8 sequence starting at `at`, and its length;
// nothing when the bytes there are not a well-formed sequence.
std::optional<std::pair<char32_t, size_t>> read_code_point(const std::string& text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  char32_t point = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, point = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, point = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, point = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (next & 0x3F);
  }
  if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
  return std::pair{point, length};
}

void append_escape(std::string& out, char32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace

std::string ascii_json_text(std::string text) {
  const auto not_ascii = [](char c) { return !is_ascii(static_cast<unsigned char>(c)); };
  auto run = std::find_if(text.begin(), text.end(), not_ascii);
  if (run == text.end()) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  auto copied = text.begin();
  while (run != text.end()) {
    out.append(copied, run);
    const auto read = read_code_point(text, static_cast<size_t>(run - text.begin()));
    if (!read) return text;
    const auto [point, length] = *read;
    if (point < 0x10000) {
      append_escape(out, point);
    } else {
      const char32_t offset = point - 0x10000;
      append_escape(out, 0xD800 + (offset >> 10));
      append_escape(out, 0xDC00 + (offset & 0x3FF));
    }
    copied = run + static_cast<std::ptrdiff_t>(length);
    run = std::find_if(copied, text.end(), not_ascii);
  }
  out.append(copied, text.end());
  return out;
}

}  // namespace quorin
