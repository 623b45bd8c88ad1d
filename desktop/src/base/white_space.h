#pragma once
// The two sets of white space the program trims text by.

namespace quorin {

// The characters with the Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

// The white space and line terminators of the interface's scripts: what its
// trim() takes away. Unlike the Unicode set it holds U+FEFF and not U+0085.
bool is_script_white_space(char32_t c);

}  // namespace quorin
