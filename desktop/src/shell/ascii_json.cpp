#include "shell/ascii_json.h"

#include <glib.h>

#include <algorithm>
#include <optional>

namespace quorin {

namespace {

bool beyond_ascii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The \u escape of a UTF-16 unit, into `out` (six characters).
void write_escape(char* out, gunichar unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out[0] = '\\';
  out[1] = 'u';
  for (int digit = 0; digit < 4; ++digit) out[2 + digit] = kHex[(unit >> (12 - 4 * digit)) & 0xF];
}

// The escapes of one character beyond ASCII, into `out` (twelve characters at
// most); their length, or none when the bytes at `at` are not one UTF-8
// character.
std::optional<size_t> escape_character(const char* at, const char* end, char* out) {
  const gunichar point = g_utf8_get_char_validated(at, end - at);
  if (point == static_cast<gunichar>(-1) || point == static_cast<gunichar>(-2)) return std::nullopt;
  if (point < 0x10000) {
    write_escape(out, point);
    return 6;
  }
  write_escape(out, 0xD800 + ((point - 0x10000) >> 10));
  write_escape(out + 6, 0xDC00 + ((point - 0x10000) & 0x3FF));
  return 12;
}

}  // namespace

bool each_ascii_json_part(std::string_view text, const std::function<bool(std::string_view)>& emit) {
  const char* at = text.data();
  const char* end = at + text.size();
  while (at != end) {
    const char* run_end = std::find_if(at, end, beyond_ascii);
    if (run_end != at && !emit(std::string_view(at, run_end - at))) return false;
    if (run_end == end) break;
    char escapes[12];
    const std::optional<size_t> written = escape_character(run_end, end, escapes);
    if (!written || !emit(std::string_view(escapes, *written))) return false;
    at = g_utf8_next_char(run_end);
  }
  return true;
}

bool ascii_json_fits(std::string_view text, size_t limit) {
  if (text.size() > limit) return false;
  if (text.size() <= limit / 3) return true;
  size_t size = 0;
  bool over = false;
  each_ascii_json_part(text, [&](std::string_view part) {
    size += part.size();
    over = size > limit;
    return !over;
  });
  if (!over) return true;
  // A text that is not UTF-8 somewhere further on is left as it is, within the limit.
  return !each_ascii_json_part(text, [](std::string_view) { return true; });
}

std::string ascii_json_text(std::string text) {
  const auto first = std::find_if(text.begin(), text.end(), beyond_ascii);
  if (first == text.end()) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  out.append(text.begin(), first);
  const std::string_view rest(&*first, static_cast<size_t>(text.end() - first));
  const bool escaped = each_ascii_json_part(rest, [&out](std::string_view part) {
    out.append(part);
    return true;
  });
  return escaped ? out : text;
}

}  // namespace quorin
