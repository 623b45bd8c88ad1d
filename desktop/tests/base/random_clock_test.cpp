#include <gtest/gtest.h>

#include <regex>

#include "base/clock.h"
#include "base/random.h"

namespace quorin {
namespace {

TEST(Random, UuidIsVersionFourInCanonicalForm) {
  std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(std::regex_match(uuid_v4(), form));
}

TEST(Random, TokensAreSixtyFourHexDigitsAndDiffer) {
  std::string a = random_token_hex();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, random_token_hex());
}

TEST(Clock, FormatsUtcWithMilliseconds) {
  EXPECT_EQ(format_utc_millis(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(format_utc_millis(951782400123), "2000-02-29T00:00:00.123Z");
  EXPECT_EQ(format_utc_millis(1797120000999), "2026-12-13T00:00:00.999Z");
}

}  // namespace
}  // namespace quorin
