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
    size_t end = std::min(text.size(), at + piece_bytes);
    // A UTF-8 character is at most four bytes, so a piece of four or more
    // always keeps at least one whole character before its cut.
    size_t cut = end;
    while (cut < text.size() && cut > at + 1 && continues_a_character(text[cut])) --cut;
    if (cut < text.size() && continues_a_character(text[cut])) cut = end;
    pieces.push_back(text.substr(at, cut - at));
    at = cut;
  }
  return pieces;
}

}  // namespace quorin
