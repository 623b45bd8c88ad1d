#include "db/store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace quorin {
namespace {

// The interface checks its own default state against the same cases.
Json read_cases() {
  std::ifstream file(QUORIN_TEST_SOURCE_DIR "/fixtures/default_state_cases.json");
  std::stringstream text;
  text << file.rdbuf();
  auto cases = read_json(text.str());
  EXPECT_TRUE(cases.ok()) << (cases.ok() ? "" : cases.error());
  return cases.ok() ? *cases : Json::array();
}

NewBusinessDetails details_of(const Json& details) {
  return {details.at("businessName").get<std::string>(), details.at("businessType").get<std::string>(),
          details.at("email").get<std::string>(), details.at("phone").get<std::string>(),
          details.at("ownerName").get<std::string>()};
}

TEST(DefaultStateTest, AgreesWithTheInterfaceDefault) {
  const Json cases = read_cases();
  ASSERT_GE(cases.size(), 3u);
  for (const Json& c : cases) {
    SCOPED_TRACE(c.at("title").get<std::string>());
    const Json state = default_workspace_state(details_of(c.at("details")), c.at("ownerId").get<std::string>());
    EXPECT_EQ(state, c.at("state")) << state.dump(2);
  }
}

TEST(DefaultStateTest, GivesTheOwnerANewRecordId) {
  const NewBusinessDetails details{"Lanka Cool Air", "Air Conditioning", "owner@lankacool.lk", "", "Nimal"};
  const Json first = default_workspace_state(details);
  const Json second = default_workspace_state(details);
  const std::string id = first["employees"][0]["id"];
  EXPECT_TRUE(std::regex_match(id, std::regex("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")));
  EXPECT_NE(id, second["employees"][0]["id"].get<std::string>());
  EXPECT_FALSE(first.contains("attendance"));
  EXPECT_FALSE(first.contains("roleCatalog"));
  EXPECT_FALSE(first["settings"].contains("logo"));
}

TEST(DefaultStateTest, CountsBlankAsTheInterfaceTrims) {
  struct Case {
    std::string text;
    bool blank;
  };
  const Case cases[] = {
      {"", true},
      {" \t\r\n\v\f", true},
      {"\xC2\xA0\xE2\x80\x83\xE3\x80\x80\xEF\xBB\xBF\xE2\x80\xA8", true},  // NBSP, em space, ideographic, BOM, LS
      {"a", false},
      {" \xC2\xA0x ", false},
      {"\xA0", false},          // a stray continuation byte is not a space
      {"\xC2", false},          // a cut sequence
      {"\xE2\x80", false},      // a cut sequence
      {"\xC3\xA9", false},      // é
      {"\xE2\x80\x8B", false},  // zero-width space: not white space to trim()
      {"\xC2\x85", false},      // next line: Unicode white space, but not to trim()
      {"\xC0\xA0", false},      // an overlong form of a space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_blank_text(c.text), c.blank) << c.text;
  }
}

}  // namespace
}  // namespace quorin
