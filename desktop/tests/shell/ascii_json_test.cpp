// Answers reach the page in ASCII, with the same JSON values.
#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "shell/ascii_json.h"

namespace quorin::testing {
namespace {

TEST(AsciiJsonTest, CharactersBeyondAsciiBecomeEscapes) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"ascii alone", R"({"name":"Nimal \"N\" Perera"})", R"({"name":"Nimal \"N\" Perera"})"},
      {"latin-1", "{\"city\":\"Caf\xC3\xA9\"}", R"({"city":"Caf\u00e9"})"},
      {"sinhala", "[\"\xE0\xB7\x81\xE0\xB7\x8A\"]", R"(["\u0dc1\u0dca"])"},
      {"an em dash between ascii", "\"a \xE2\x80\x94 b\"", R"("a \u2014 b")"},
      {"beyond the basic plane", "\"\xF0\x9F\x98\x80\"", R"("\ud83d\ude00")"},
      {"the last character", "\"\xE2\x82\xAC\"", R"("\u20ac")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string escaped = ascii_json_text(c.text);
    EXPECT_EQ(escaped, c.expected);
    EXPECT_EQ(read_json(escaped).value(), read_json(c.text).value());
  }
}

TEST(AsciiJsonTest, BytesThatAreNotUtf8AreLeftAsTheyCame) {
  const std::string cases[] = {
      "\"\xC3\"",              // cut short at the end
      "\"\xC3(\"",             // a lead byte without its continuation
      "\"\xC0\xAF\"",          // an overlong form
      "\"\xED\xA0\x80\"",      // a surrogate written as UTF-8
      "\"\xF4\x90\x80\x80\"",  // beyond U+10FFFF
      "\"\x80\"",              // a continuation byte alone
      "\"\xC3\xA9 \xFF\"",     // a good character before a bad byte
  };
  for (const std::string& text : cases) EXPECT_EQ(ascii_json_text(text), text);
}

// The answer's length is checked against the page's limit before the text is
// made: the check must agree with the text it would make, on both sides of
// every limit near its length.
TEST(AsciiJsonTest, FitsAWithinLimitExactlyWhenTheEscapedTextDoes) {
  const std::string texts[] = {
      "",
      R"({"name":"Nimal"})",
      "{\"city\":\"Caf\xC3\xA9\"}",     // two bytes become six
      "\"\xE2\x80\x94\"",              // three bytes become six
      "\"\xF0\x9F\x98\x80\"",          // four bytes become twelve
      "\"\xC3\xA9\xC3\xA9\xC3\xA9\"",  // only escapes
      "\"\xC3\xA9 \xFF\"",              // a good character before a bad byte: left as it came
      "\"\x80\"",                     // not UTF-8 at all
  };
  for (const std::string& text : texts) {
    const size_t length = ascii_json_text(text).size();
    for (size_t limit = length > 2 ? length - 2 : 0; limit <= 3 * text.size() + 1; ++limit) {
      SCOPED_TRACE(::testing::Message() << "text " << ::testing::PrintToString(text) << ", limit " << limit);
      EXPECT_EQ(ascii_json_fits(text, limit), length <= limit);
    }
  }
}

}  // namespace
}  // namespace quorin::testing
