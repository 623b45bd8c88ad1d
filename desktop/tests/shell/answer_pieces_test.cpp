// Large answers are cut into pieces that join back into the same text,
// never inside a character.
#include <gtest/gtest.h>

#include <string>

#include "shell/answer_pieces.h"

namespace quorin::testing {
namespace {

TEST(AnswerPiecesTest, PiecesJoinIntoTheTextAndKeepCharactersWhole) {
  struct Case {
    const char* name;
    std::string text;
    size_t piece_bytes;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"empty", "", 4, {}},
      {"shorter than a piece", "abc", 4, {"abc"}},
      {"exactly pieces", "abcdefgh", 4, {"abcd", "efgh"}},
      {"a short last piece", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"a two-byte character at the cut", "abc\xC3\xA9z", 4, {"abc", "\xC3\xA9z"}},
      {"a four-byte character at the cut", "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4,
       {"a", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}},
      {"a three-byte character just fits", "\xE2\x82\xAC\xE2\x82\xAC", 4, {"\xE2\x82\xAC", "\xE2\x82\xAC"}},
      // Bytes that are not UTF-8 are cut where the piece ends.
      {"a run of continuation bytes", "a\x80\x80\x80\x80\x80", 4, {"a\x80\x80\x80", "\x80\x80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> pieces;
    std::string joined;
    for (std::string_view piece : answer_pieces(c.text, c.piece_bytes)) {
      EXPECT_LE(piece.size(), c.piece_bytes);
      pieces.emplace_back(piece);
      joined += piece;
    }
    EXPECT_EQ(pieces, c.expected);
    EXPECT_EQ(joined, c.text);
  }
}

}  // namespace
}  // namespace quorin::testing
