#include <gtest/gtest.h>

#include "feed_fixture.h"
#include "updater/update_check.h"

namespace quorin::testing {
namespace {

using UpdateCheckTest = FeedTest;

constexpr const char* kFeedPath = "/api/software/updates/kvt/stable/linux/x86_64/1.0.0";

TEST_F(UpdateCheckTest, TheFeedsAnswerBecomesTheUpdateInfo) {
  struct Case {
    Json route;
    Json info;  // null when the check fails
    const char* message;
  };
  const Case cases[] = {
      {{{"status", 204}},
       {{"available", false}, {"version", "1.0.0"}, {"notes", "You have the latest version."}}, ""},
      {{{"status", 200}, {"body", R"({"version":"1.1.0","notes":"Faster backups"})"}},
       {{"available", true}, {"version", "1.1.0"}, {"notes", "Faster backups"}}, ""},
      {{{"status", 200}, {"body", R"({"version":"1.0.0"})"}},
       {{"available", true}, {"version", "1.0.0"}, {"notes", "Update available."}}, ""},
      {{{"status", 200}, {"body", R"({"version":"1.1.0","notes":null})"}},
       {{"available", true}, {"version", "1.1.0"}, {"notes", "Update available."}}, ""},
      {{{"status", 200}, {"body", R"({"version":110})"}}, nullptr, "Invalid release information"},
      {{{"status", 200}, {"body", "<html>"}}, nullptr, "Invalid release information"},
      {{{"status", 404}, {"body", "missing"}}, nullptr, "Update check failed (HTTP 404)."},
      {{{"status", 503}, {"body", "busy"}}, nullptr, "Update check failed (HTTP 503)."},
  };
  for (const Case& c : cases) {
    serve(Json{{kFeedPath, c.route}});
    auto info = check_for_updates(base(), "1.0.0", HttpsTrust{ca_file()});
    if (c.info.is_null()) {
      ASSERT_FALSE(info.ok()) << c.route.dump();
      EXPECT_EQ(info.error(), c.message);
    } else {
      ASSERT_TRUE(info.ok()) << c.route.dump() << ": " << info.error();
      EXPECT_EQ(*info, c.info);
    }
  }
}

TEST_F(UpdateCheckTest, OnlyAConfiguredHttpsPortalIsAsked) {
  serve(Json{{kFeedPath, {{"status", 204}}}});
  HttpsTrust trusted{ca_file()};
  EXPECT_EQ(check_for_updates("", "1.0.0", trusted).error(), "Portal URL is not configured");
  EXPECT_EQ(check_for_updates("http://127.0.0.1:1", "1.0.0", trusted).error(), "Portal requires HTTPS");
  EXPECT_EQ(check_for_updates("HTTPS://127.0.0.1:1", "1.0.0", trusted).error(), "Portal requires HTTPS");
}

TEST_F(UpdateCheckTest, AnUnreachableOrUntrustedFeedCannotBeChecked) {
  serve(Json{{kFeedPath, {{"status", 204}}}});
  const std::string message = "Unable to check for updates. Check your connection and try again.";
  // The test authority is not among the system's.
  EXPECT_EQ(check_for_updates(base(), "1.0.0").error(), message);
  EXPECT_EQ(check_for_updates("https://127.0.0.1:1", "1.0.0", HttpsTrust{ca_file()}).error(),
            message);
  EXPECT_EQ(check_for_updates("https://localhost.invalid", "1.0.0", HttpsTrust{ca_file()}).error(),
            message);
}

}  // namespace
}  // namespace quorin::testing
