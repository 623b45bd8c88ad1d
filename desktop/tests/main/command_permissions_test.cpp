/*
 * Checks which calls the command permissions let through, using one authority built from the local
 * service catalog capability. The first two tests ask check_command for decisions, where an empty
 * result means admitted and a text is the refusal. The other two look inside the authority, at the
 * granted rows and at the manifest they are named in.
 */
#include "main/command_permissions.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

const CommandAuthority& authority() {
  // Built on first use and then shared; the tests only read it.
  static const CommandAuthority value = create_command_authority(local_service_catalog_capability());
  return value;
}

constexpr const char* kMainPage = "quorin://localhost/index.html";

struct Case {
  const char* command;
  const char* window;
  const char* page;
  bool admitted;
};

TEST(CommandPermissions, DecidesEveryCallByNameWindowAndPage) {
  // Apart from the admitted calls, the rows vary the command's spelling, the window label or the
  // page address, and near misses such as a trailing space or a longer host name must be refused.
  const Case cases[] = {
      {"api_call", "main", kMainPage, true},
      {"api_call", "main", "quorin://localhost/", true},
      {"api_call", "splash", "quorin://localhost/splash.html", false},
      {"api-call", "main", kMainPage, false},
      {"API_CALL", "main", kMainPage, false},
      {"api_call ", "main", kMainPage, false},
      {"api_call", "main", "https://example.com/index.html", false},
      {"api_call", "main", "http://localhost/index.html", false},
      {"api_call", "main", "quorin://localhost.example.com/", false},
      {"api_call", "Main", kMainPage, false},
      {"api_call", "main2", kMainPage, false},
      {"plugin:updater|check", "main", kMainPage, false},
      {"close", "main", kMainPage, false},
      {"", "main", kMainPage, false},
  };
  for (const auto& c : cases) {
    auto refusal = check_command(authority(), c.command, CommandCaller{c.window, c.window, c.page});
    EXPECT_EQ(!refusal.has_value(), c.admitted) << c.command << " from " << c.window << " " << c.page;
    // The refusal quotes the command exactly as given, so the empty name leaves two spaces in a
    // row after "Command".
    if (refusal) EXPECT_EQ(*refusal, std::string("Command ") + c.command + " not allowed by ACL");
  }
}

TEST(CommandPermissions, AdmitsEachOfTheFourteenCommandsFromTheMainWindow) {
  ASSERT_EQ(command_names().size(), 14u);
  for (const auto& name : command_names()) {
    EXPECT_FALSE(check_command(authority(), name, CommandCaller{"main", "main", kMainPage}).has_value()) << name;
  }
}

TEST(CommandPermissions, TablesHoldOneLocalMainRowPerCommandAndNoRefusals) {
  EXPECT_EQ(authority().granted_commands.size(), 14u);
  EXPECT_TRUE(authority().refused_commands.empty());
  for (const auto& [name, rows] : authority().granted_commands) {
    // Stops the test before rows[0] is read from an empty list.
    ASSERT_EQ(rows.size(), 1u) << name;
    EXPECT_EQ(rows[0].origin, CallOrigin::LocalContent);
    EXPECT_EQ(rows[0].window_patterns, std::vector<std::string>{"main"});
    EXPECT_TRUE(rows[0].webview_patterns.empty());
  }
}

TEST(CommandPermissions, ManifestHasAnAllowAndAnUngrantedDenyPerCommand) {
  const auto& permissions = authority().manifests.at("__app-acl__").permissions;
  // 28 is an allow and a deny for each of the 14 commands. The denies exist only in the manifest,
  // as the test above finds no refused command.
  EXPECT_EQ(permissions.size(), 28u);
  // Permission names use hyphens where the command names use underscores.
  EXPECT_EQ(permissions.at("allow-window-toggle-maximize").allowed_commands,
            std::vector<std::string>{"window_toggle_maximize"});
  EXPECT_EQ(permissions.at("deny-save-json-file").denied_commands, std::vector<std::string>{"save_json_file"});
}

}  // namespace
}  // namespace quorin
