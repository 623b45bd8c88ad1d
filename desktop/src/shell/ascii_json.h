#pragma once
// JSON text for the page, written in ASCII alone.
//
// The web engine keeps a text in one byte per character only while every
// character fits in a byte. A single other character anywhere makes the whole
// answer two bytes per character (88 MB for a 44 MB workspace), and the page
// keeps more of the texts it parses out of it that way: with one client in
// four named in Sinhala, an open workspace of 10,000 work orders took about
// 10 MB more. Written as \u escapes, such characters leave the answer one
// byte per character, and JSON.parse gives the same values.

#include <functional>
#include <string>
#include <string_view>

namespace quorin {

// The text with every character beyond ASCII written as a \u escape (two,
// as a surrogate pair, beyond the basic plane). Only valid inside JSON
// strings, where alone such characters can stand. A text that is already
// ASCII, or that holds bytes that are not UTF-8, is given back unchanged.
std::string ascii_json_text(std::string text);

// Whether ascii_json_text(text) would be at most `limit` characters long,
// found without making it (and, for a text of at most a third of the limit,
// without reading it: no character's escapes are more than three times as
// long as its UTF-8 bytes).
bool ascii_json_fits(std::string_view text, size_t limit);

// The same escaped text handed to `emit` in consecutive parts, without
// making it whole. False, after the parts before it, at the first byte that
// is not UTF-8, or when `emit` returns false.
bool each_ascii_json_part(std::string_view text, const std::function<bool(std::string_view)>& emit);

}  // namespace quorin
