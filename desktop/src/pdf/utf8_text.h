#pragma once
// Unicode scalar values of UTF-8 text, as the documents count characters.

#include <string>
#include <string_view>

namespace quorin {

// Each malformed byte sequence becomes U+FFFD, so any byte string decodes.
std::u32string decode_utf8(std::string_view text);

std::string encode_utf8(std::u32string_view text);

// Unicode White_Space.
bool is_unicode_white_space(char32_t c);

}  // namespace quorin
