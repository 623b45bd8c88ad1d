#include "shell/answer_pieces.h"

#include <algorithm>

namespace quorin {
namespace {

bool continues_a_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::vector<std::string_view> answer_pieces(std::string_view text, size_t piece_bytes) {
  std::vector<std::string_view> pieces;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.size(), at + piece_bytes);
    // Back to the start of the character the piece would cut; a UTF-8
    // character is at most four bytes, so a piece of four or more keeps one
    // whole. Bytes that are not UTF-8 and start nothing are cut at the end.
    size_t cut = end;
    while (cut > at && cut < text.size() && continues_a_character(text[cut])) --cut;
    if (cut == at) cut = end;
    pieces.push_back(text.substr(at, cut - at));
    at = cut;
  }
  return pieces;
}

}  // namespace quorin
