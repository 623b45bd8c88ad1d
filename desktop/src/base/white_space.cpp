/*
 * Tests code points against one shared set, to which each public function adds a single character
 * of its own.
 */
#include "base/white_space.h"

namespace quorin {

namespace {

// Expects a decoded code point: a lone UTF-8 byte 0xA0 would pass as a no-break space.
bool is_common_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

bool is_unicode_white_space(char32_t c) { return is_common_white_space(c) || c == 0x85; }

bool is_script_white_space(char32_t c) { return is_common_white_space(c) || c == 0xFEFF; }

}  // namespace quorin
