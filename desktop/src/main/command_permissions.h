#pragma once
// Which pages may call which commands. Built once at start-up and constant
// afterwards: only the page of the window labelled "main", while it shows the
// program's own embedded content, may call the 14 commands of the command
// table; every other caller and every other command is refused before any
// command code runs.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

// The 14 names of the command table, in byte order.
const std::vector<std::string>& command_names();

struct CommandPermission {
  std::string identifier;
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
};

struct PermissionManifest {
  std::map<std::string, CommandPermission> permissions;  // by identifier
};

struct CommandCapability {
  std::string identifier;
  std::string description;
  bool local_content = false;
  std::vector<std::string> remote_addresses;
  std::vector<std::string> window_patterns;
  std::vector<std::string> webview_patterns;
  std::vector<std::string> permissions;
};

enum class CallOrigin { LocalContent, Remote };

struct CommandGrant {
  CallOrigin origin = CallOrigin::LocalContent;
  std::vector<std::string> remote_patterns;
  std::vector<std::string> window_patterns;
  std::vector<std::string> webview_patterns;
  std::optional<std::string> scope;
};

struct CommandAuthority {
  std::map<std::string, PermissionManifest> manifests;
  std::map<std::string, std::vector<CommandGrant>> granted_commands;
  std::map<std::string, std::vector<CommandGrant>> refused_commands;
  bool check_app_commands = true;
};

// The one capability of the program, "local-service-catalog".
CommandCapability local_service_catalog_capability();

// The program's own manifest: an allow and a deny permission per command.
PermissionManifest application_manifest();

CommandAuthority create_command_authority(const CommandCapability& capability);

struct CommandCaller {
  std::string window_label;
  std::string webview_label;
  std::string page_url;  // the address the calling page shows
};

// Whether `page_url` is the program's own embedded content.
bool is_local_content(const std::string& page_url);

// None when the call is admitted; else "Command <name> not allowed by ACL".
std::optional<std::string> check_command(const CommandAuthority& authority, const std::string& command,
                                         const CommandCaller& caller);

}  // namespace quorin
