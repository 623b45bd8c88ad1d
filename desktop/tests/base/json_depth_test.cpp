// JSON from outside the program is refused past the nesting limit before any
// value of that depth is built, copied or destroyed.

#include <gtest/gtest.h>

#include "base/json.h"

namespace quorin {
namespace {

std::string nested(size_t depth, char open = '[', char close = ']', std::string_view inside = "") {
  std::string text(depth, open);
  text += inside;
  text.append(depth, close);
  return text;
}

std::string nested_objects(size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  text.append(depth, '}');
  return text;
}

const Json::parser_callback_t kKeepAll = [](int, Json::parse_event_t, Json&) { return true; };

TEST(JsonDepth, ReadersRefuseTextsNestedPastTheLimit) {
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  };
  const Case cases[] = {
      {"arrays at the limit", nested(kMaxJsonDepth), true},
      {"objects at the limit", nested_objects(kMaxJsonDepth), true},
      {"arrays one past", nested(kMaxJsonDepth + 1), false},
      {"objects one past", nested_objects(kMaxJsonDepth + 1), false},
      {"a million arrays", nested(1'000'000), false},
      {"deep inside a wide record", "{\"state\":{\"orders\":[" + nested(kMaxJsonDepth) + "]}}", false},
      {"unclosed and deep", std::string(200'000, '['), false},
  };
  for (const auto& test : cases) {
    for (bool with_callback : {false, true}) {
      Result<Json> read = with_callback ? read_json(test.text, kKeepAll) : read_json(test.text);
      EXPECT_EQ(read.ok(), test.accepted) << test.name << (with_callback ? " (callback)" : "");
      if (!read.ok() && test.text.find(']') != std::string::npos) {
        EXPECT_EQ(read.error(), kJsonTooDeepMessage) << test.name;
      }
    }
  }
}

TEST(JsonDepth, OtherFaultsKeepTheReadersOwnText) {
  Result<Json> read = read_json("[1,");
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error(), kJsonTooDeepMessage);
  EXPECT_NE(read.error().find("at line 1 column"), std::string::npos) << read.error();
  EXPECT_EQ(*read_json(R"({"b":[1,{"c":null}],"a":"x"})"), Json::parse(R"({"a":"x","b":[1,{"c":null}]})"));
}

// The nesting counted in a text, without parsing it: brackets and quotes
// inside texts, escaped or not, do not count; the reader's text ends at a
// zero byte.
TEST(JsonDepth, TheNestingOfATextIsItsDeepestValue) {
  const std::pair<std::string, int> cases[] = {
      {"", 0},
      {"12", 0},
      {R"("[{")", 0},
      {"[]", 1},
      {R"([1,{"a":[2,[3]]},{}])", 4},
      {R"({"a":"\"[[[","b":"\\","c":[]})", 2},
      {R"([{"a":"\\"},["x"]])", 2},
      {nested(kMaxJsonDepth), kMaxJsonDepth},
      {nested_objects(kMaxJsonDepth + 1), kMaxJsonDepth + 1},
      {std::string("[1]\0[[[", 7), 1},
  };
  for (const auto& [text, levels] : cases) EXPECT_EQ(json_nesting(text), levels) << text.substr(0, 40);
}

}  // namespace
}  // namespace quorin
