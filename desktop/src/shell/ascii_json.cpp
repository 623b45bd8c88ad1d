#include "shell/ascii_json.h"

#include <glib.h>

#include <algorithm>

namespace quorin {

namespace {

bool beyond_ascii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

void append_escape(std::string& out, gunichar unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace

std::string ascii_json_text(std::string text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  const char* at = std::find_if(begin, end, beyond_ascii);
  if (at == end || !g_utf8_validate(at, end - at, nullptr)) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  out.append(begin, at);
  while (at != end) {
    const gunichar point = g_utf8_get_char(at);
    if (point < 0x10000) {
      append_escape(out, point);
    } else {
      append_escape(out, 0xD800 + ((point - 0x10000) >> 10));
      append_escape(out, 0xDC00 + ((point - 0x10000) & 0x3FF));
    }
    const char* next = g_utf8_next_char(at);
    at = std::find_if(next, end, beyond_ascii);
    out.append(next, at);
  }
  return out;
}

}  // namespace quorin
