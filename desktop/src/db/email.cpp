/*
 * Brings an e-mail address to one form for comparing and storing, by trimming and then
 * lower-casing it. Valid UTF-8 goes through GLib, anything else through a byte-wise ASCII path, so
 * no input fails.
 */
#include "db/store.h"

#include <glib.h>

#include "base/white_space.h"

namespace quorin {

namespace {

std::string_view trim_unicode(std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && is_unicode_white_space(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (begin < end) {
    // Steps back a whole character, since white space may take several bytes; the text must
    // already be valid UTF-8.
    const char* last = g_utf8_find_prev_char(begin, end);
    if (last == nullptr || !is_unicode_white_space(g_utf8_get_char(last))) break;
    end = last;
  }
  return {begin, static_cast<size_t>(end - begin)};
}

std::string ascii_normal_form(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

}  // namespace

std::string normalize_email(std::string_view email) {
  // A NUL byte inside the text also fails this check, so the NUL-terminated copy made below cannot
  // cut an address short.
  if (!g_utf8_validate(email.data(), static_cast<gssize>(email.size()), nullptr)) return ascii_normal_form(email);
  const std::string_view trimmed = trim_unicode(email);
  gchar* lowered = g_utf8_strdown(trimmed.data(), static_cast<gssize>(trimmed.size()));
  std::string result(lowered);
  g_free(lowered);
  return result;
}

}  // namespace quorin
