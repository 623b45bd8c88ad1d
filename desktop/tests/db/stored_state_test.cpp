// Which stored state texts the store reads as a workspace, and why it refuses
// the others: the shape cases are the interface's own (its intake runs the
// same file), so that both open the same states and name the same reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "db/accounts.h"
#include "db/stored_state.h"
#include "db/workspace_state.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

Json shape_cases() {
  std::ifstream file(QUORIN_TEST_SOURCE_DIR "/../../../web/rules/workspace/workspaceShapes.fixture.json");
  std::stringstream text;
  text << file.rdbuf();
  Result<Json> cases = read_json(text.str());
  EXPECT_TRUE(cases && cases->is_array() && !cases->empty()) << "the shared shape cases cannot be read";
  return cases ? *cases : Json::array();
}

// What a reader answers for a text: the empty text when it reads it, else its message.
template <typename Answer>
std::string said(const Answer& answer) {
  return answer ? "" : answer.error();
}

std::string expected_for(const Json& shape_case) {
  const std::string reason = shape_case["reason"];
  return reason.empty() ? "" : unreadable_state_message(reason);
}

class StoredStateTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = open();
    ASSERT_TRUE(db_);
    ASSERT_TRUE(create_business(*db_, "b", "b@shop.lk", "Nimal", "00", "", "{}", 0, 0));
  }
  std::shared_ptr<Database> db_;
};

// Each text is read as the program writes it, as another tool might have
// written it (spaces, a member named twice), and through the store, whose
// reader of the current state outlines a text in the program's form unparsed.
TEST_F(StoredStateTest, ReadsTheStatesTheInterfaceTakesInAndRefusesTheOthersWithItsReason) {
  for (const Json& shape_case : shape_cases()) {
    const std::string kind = shape_case["kind"];
    const std::string expected = expected_for(shape_case);
    const Json& state = shape_case["state"];
    const std::string written = write_json(state);
    const std::string spaced = state.dump(1);
    EXPECT_EQ(said(parse_stored_state(written)), expected) << kind;
    EXPECT_EQ(said(check_stored_state(written)), expected) << kind;
    EXPECT_EQ(said(parse_stored_state(spaced)), expected) << kind;
    EXPECT_EQ(said(check_stored_state(spaced)), expected) << kind;
    if (state.is_object()) {
      // The reader keeps a member's last value.
      const std::string named_twice = R"({"clients":{},"orders":[null],)" + written.substr(1);
      EXPECT_EQ(said(check_stored_state(named_twice)), said(parse_stored_state(named_twice))) << kind;
    }
    ASSERT_TRUE(save_workspace_state(*db_, "b", written));
    EXPECT_EQ(said(current_state_text(*db_, "b")), expected) << kind;
  }
}

TEST(StoredStateReasons, SayWhereATextStopsBeingReadableInTheOwnersWords) {
  struct Case {
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "it is empty"},
      {" \n ", "it is empty"},
      {"{\"settings\":", "its text is damaged at line 1 column 13"},
      {std::string("\xFF\x00", 2), "its text is damaged at line 1 column 1"},
      {"{\n  \"name\": tru\n}", "its text is damaged at line 2 column 14"},
      {"{\"a\":1} x", "its text is damaged at line 1 column 9"},
      {std::string(600, '[') + std::string(600, ']'), "it nests deeper than 512 levels"},
  };
  for (const Case& refused : cases) {
    EXPECT_EQ(said(parse_stored_state(refused.text)), unreadable_state_message(refused.reason)) << refused.text;
    EXPECT_EQ(said(check_stored_state(refused.text)), unreadable_state_message(refused.reason)) << refused.text;
  }
}

}  // namespace
}  // namespace quorin
