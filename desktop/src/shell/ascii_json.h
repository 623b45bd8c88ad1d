#pragma once
// JSON text for the page, written in ASCII alone.
//
// The web engine keeps a text in one byte per character only while every
// character fits in a byte; a single other character anywhere makes the
// whole answer two bytes per character, and every text the page parses out
// of it as well. One client name in Sinhala made a 44 MB workspace take
// about 125 MB once parsed instead of 75 MB. Written as \u escapes, such
// characters leave the answer and every other text the page reads from it
// one byte per character, and JSON.parse gives the same values.

#include <string>

namespace quorin {

// The text with every character beyond ASCII written as a \u escape (two,
// as a surrogate pair, beyond the basic plane). Only valid inside JSON
// strings, where alone such characters can stand. A text that is already
// ASCII, or that holds bytes that are not UTF-8, is given back unchanged.
std::string ascii_json_text(std::string text);

}  // namespace quorin
