// A value read from the store as a text or a whole number, whatever type
// another tool stored it in: what it holds when it holds one, else the
// engine's refusal naming the type and the column.
#include <gtest/gtest.h>

#include <string>

#include "db/statement.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

class ColumnReadsTest : public StoreTest {};

std::string failure(const char* type) {
  return std::string("Invalid column type ") + type + " at index: 0, name: value";
}

TEST_F(ColumnReadsTest, ATextOrAWholeNumberIsReadFromEveryTypeThatHoldsOne) {
  std::shared_ptr<Database> db = open();
  ASSERT_TRUE(db);
  struct Case {
    const char* value;  // SQL
    std::string text;   // as read, or the failure
    std::string whole;  // the number as read, or the failure
  };
  const Case cases[] = {
      {"'{\"a\":1}'", "{\"a\":1}", failure("Text")},
      {"CAST('{\"é\":1}' AS BLOB)", "{\"é\":1}", failure("Blob")},
      {"X'FFFE'", failure("Blob"), failure("Blob")},
      {"X''", "", failure("Blob")},
      {"42", "42", "42"},
      {"-7", "-7", "-7"},
      {"1.5", "1.5", failure("Real")},
      {"3.0", "3.0", "3"},
      {"'12'", "12", "12"},
      {"'-12'", "-12", "-12"},
      {"CAST('9' AS BLOB)", "9", "9"},
      {"' 12'", " 12", failure("Text")},
      {"'1e3'", "1e3", failure("Text")},
      {"'1234567890123456789'", "1234567890123456789", failure("Text")},
      {"NULL", failure("Null"), failure("Null")},
  };
  for (const Case& c : cases) {
    Result<Statement> query = Statement::prepare(*db, std::string("SELECT ") + c.value + " AS value");
    ASSERT_TRUE(query) << query.error();
    ASSERT_TRUE(*query->step()) << c.value;
    Result<std::string> text = query->text(0);
    EXPECT_EQ(text ? *text : text.error(), c.text) << c.value;
    EXPECT_EQ(query->text_or_none(0), text ? std::optional<std::string>(*text) : std::nullopt) << c.value;
    Result<int64_t> whole = query->integer(0);
    EXPECT_EQ(whole ? std::to_string(*whole) : whole.error(), c.whole) << c.value;
    EXPECT_EQ(query->integer_or_none(0), whole ? std::optional<int64_t>(*whole) : std::nullopt) << c.value;
  }
}

}  // namespace
}  // namespace quorin
