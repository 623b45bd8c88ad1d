/*
 * Exercises the parts of the update logic that need no server: building the feed address, ordering
 * versions, and reading a release document into url, signature and notes. The parsers are given
 * both accepted and malformed input, and the malformed documents are pinned to their messages.
 */
#include <gtest/gtest.h>

#include "updater/release.h"

namespace quorin {
namespace {

TEST(Release, TheFeedAddressNamesThisPlatformAndTheRunningVersion) {
  EXPECT_EQ(update_feed_address("https://portal.example", "1.0.0"),
            "https://portal.example/api/software/updates/kvt/stable/linux/x86_64/1.0.0");
}

TEST(Release, VersionsComparedBySemanticPrecedence) {
  struct Case {
    const char* candidate;
    const char* running;
    bool newer;
  };
  // Numbers compare as numbers, so 1.10.0 is over 1.9.0 and rc.10 over rc.9. Build metadata adds
  // nothing, a pre-release ranks below its release, "rc" sorts after "beta", and alpha.1 outranks
  // the shorter alpha.
  const Case cases[] = {
      {"1.0.1", "1.0.0", true},        {"1.1.0", "1.0.9", true},         {"2.0.0", "1.99.99", true},
      {"1.10.0", "1.9.0", true},       {"1.0.0", "1.0.0", false},        {"0.9.9", "1.0.0", false},
      {"1.0.0+build.7", "1.0.0", false}, {"1.0.1-rc.1", "1.0.0", true},  {"1.0.0-rc.1", "1.0.0", false},
      {"1.0.0", "1.0.0-rc.1", true},   {"1.0.0-rc.10", "1.0.0-rc.9", true}, {"1.0.0-rc.1", "1.0.0-beta", true},
      {"1.0.0-alpha.1", "1.0.0-alpha", true},
  };
  for (const Case& c : cases) {
    auto candidate = parse_release_version(c.candidate);
    auto running = parse_release_version(c.running);
    // Both must have parsed before they are dereferenced below.
    ASSERT_TRUE(candidate && running) << c.candidate << " " << c.running;
    EXPECT_EQ(is_newer_version(*candidate, *running), c.newer) << c.candidate << " over " << c.running;
  }
  // In turn: too few parts, too many, a prefix, a leading zero, a letter for a number, an empty
  // pre-release, and nothing at all.
  for (const char* text : {"1.0", "1.0.0.0", "v1.0.0", "01.0.0", "1.0.x", "1.0.0-", ""}) {
    EXPECT_FALSE(parse_release_version(text)) << text;
  }
}

TEST(Release, ThePackageIsReadAtTheTopOrUnderThisPlatform) {
  // Missing notes are not an error; they read as empty text.
  auto top = parse_release(Json{{"version", "1.1.0"}, {"url", "https://x/p"}, {"signature", "c2ln"}});
  ASSERT_TRUE(top.ok()) << top.error();
  EXPECT_EQ(top->url, "https://x/p");
  EXPECT_EQ(top->notes, "");

  Json nested = Json::parse(R"({"version":"1.1.0","notes":"Fixes","pub_date":"2026-03-01T00:00:00Z",
    "platforms":{"windows-x86_64":{"url":"https://x/w","signature":"dw=="},
                 "linux-x86_64":{"url":"https://x/l","signature":"bA=="}}})");
  auto platform = parse_release(nested);
  ASSERT_TRUE(platform.ok()) << platform.error();
  EXPECT_EQ(platform->url, "https://x/l");
  EXPECT_EQ(platform->signature, "bA==");
  EXPECT_EQ(platform->notes, "Fixes");

  // The Windows entry remains, so this also shows that another platform's package is not taken
  // instead.
  nested["platforms"].erase("linux-x86_64");
  EXPECT_EQ(parse_release(nested).error(), "The update offers no package for linux-x86_64.");
  EXPECT_EQ(parse_release(Json{{"version", 2}}).error(), "Invalid release information");
  EXPECT_EQ(parse_release(Json::array()).error(), "Invalid release information");
}

}  // namespace
}  // namespace quorin
