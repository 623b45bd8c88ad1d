#pragma once
// A large answer reaches the page in pieces.
//
// The web engine makes a script text of UTF-8 by widening it to two bytes a
// character first, and a state-sized text made at once takes it a state-sized
// block of fresh pages twice over (about 0.6 s for a 44 MB workspace, most of
// it spent faulting the pages in), in this process and again in the page's.
// Texts of a few hundred kilobytes reuse the same heap instead; the page
// joins them before it parses the answer.

#include <cstddef>
#include <string_view>
#include <vector>

namespace quorin {

inline constexpr size_t kAnswerPieceBytes = 256 * 1024;

// The text cut into consecutive pieces of at most `piece_bytes` (at least 4),
// never inside a UTF-8 character: together they are the text.
std::vector<std::string_view> answer_pieces(std::string_view text, size_t piece_bytes = kAnswerPieceBytes);

}  // namespace quorin
