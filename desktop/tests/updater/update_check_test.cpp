/*
 * Asks check_for_updates about a feed on the loopback server and compares what comes back: a Json
 * for the interface, or an error text. The first test swaps the feed's reply case by case, the
 * second gives portal addresses that are refused by their form, and the third makes the connection
 * itself fail.
 */
#include <gtest/gtest.h>

#include "feed_fixture.h"
#include "updater/update_check.h"

namespace quorin::testing {
namespace {

using UpdateCheckTest = FeedTest;

// Ends in the running version, so it must match the "1.0.0" passed to check_for_updates; the
// server answers 404 on any other path.
constexpr const char* kFeedPath = "/api/software/updates/kvt/stable/linux/x86_64/1.0.0";

TEST_F(UpdateCheckTest, TheFeedsAnswerBecomesTheUpdateInfo) {
  // The body is tiny and only the announced length is huge, so the refusal has to come from the
  // announcement.
  Reply announced_huge{200, R"({"version":"1.1.0"})"};
  announced_huge.announced_length = 2'000'000'000ULL;
  struct Case {
    Reply route;
    Json info;  // null when the check fails
    const char* message;
  };
  // A 200 answer offering 1.0.0 to a running 1.0.0 still counts as available: the check reports
  // what the feed says and compares no versions. Absent and null notes both become the default
  // text.
  const Case cases[] = {
      {{204, ""}, {{"available", false}, {"version", "1.0.0"}, {"notes", "You have the latest version."}}, ""},
      {{200, R"({"version":"1.1.0","notes":"Faster backups"})"},
       {{"available", true}, {"version", "1.1.0"}, {"notes", "Faster backups"}}, ""},
      {{200, R"({"version":"1.0.0"})"}, {{"available", true}, {"version", "1.0.0"}, {"notes", "Update available."}}, ""},
      {{200, R"({"version":"1.1.0","notes":null})"},
       {{"available", true}, {"version", "1.1.0"}, {"notes", "Update available."}}, ""},
      {{200, R"({"version":110})"}, nullptr, "Invalid release information"},
      {{200, "<html>"}, nullptr, "Invalid release information"},
      {{404, "missing"}, nullptr, "Update check failed (HTTP 404)."},
      {{503, "busy"}, nullptr, "Update check failed (HTTP 503)."},
      // A release document over its limit says so, whether it announces its size or not.
      {{200, R"({"version":"1.1.0","notes":")" + std::string(size_t{1} << 20, 'n') + "\"}"}, nullptr,
       "The release information is too large."},
      {announced_huge, nullptr, "The release information is too large."},
  };
  for (const Case& c : cases) {
    serve({{kFeedPath, c.route}});
    auto info = check_for_updates(base(), "1.0.0", HttpsTrust{ca_file()});
    // Cut to 40 characters because one body is over a mebibyte long.
    const std::string name = std::to_string(c.route.status) + " " + c.route.body.substr(0, 40);
    if (c.info.is_null()) {
      ASSERT_FALSE(info.ok()) << name;
      EXPECT_EQ(info.error(), c.message) << name;
    } else {
      ASSERT_TRUE(info.ok()) << name << ": " << info.error();
      EXPECT_EQ(*info, c.info);
    }
  }
}

TEST_F(UpdateCheckTest, OnlyAConfiguredHttpsPortalIsAsked) {
  serve({{kFeedPath, {204, ""}}});
  HttpsTrust trusted{ca_file()};
  EXPECT_EQ(check_for_updates("", "1.0.0", trusted).error(), "Portal URL is not configured");
  EXPECT_EQ(check_for_updates("http://127.0.0.1:1", "1.0.0", trusted).error(), "Portal requires HTTPS");
  EXPECT_EQ(check_for_updates("HTTPS://127.0.0.1:1", "1.0.0", trusted).error(), "Portal requires HTTPS");
}

TEST_F(UpdateCheckTest, AnUnreachableOrUntrustedFeedCannotBeChecked) {
  serve({{kFeedPath, {204, ""}}});
  const std::string message = "Unable to check for updates. Check your connection and try again.";
  // The test authority is not among the system's.
  EXPECT_EQ(check_for_updates(base(), "1.0.0").error(), message);
  // A port where no server is expected, then a name under .invalid, which is reserved and never
  // resolves; both give the same text as the untrusted certificate.
  EXPECT_EQ(check_for_updates("https://127.0.0.1:1", "1.0.0", HttpsTrust{ca_file()}).error(), message);
  EXPECT_EQ(check_for_updates("https://localhost.invalid", "1.0.0", HttpsTrust{ca_file()}).error(), message);
}

}  // namespace
}  // namespace quorin::testing
