#pragma once
// The program's built-in configuration: identity, the content-security policy
// of its pages, its one command capability, packaging and the update plugin's
// settings. Nothing of it is read from a file; it is assembled once at start-up
// into the GeneratedContext that the shell keeps for the life of the process.

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "main/command_permissions.h"
#include "shell/assets.h"

namespace quorin {

inline constexpr const char* kProductName = "QUORIN KVT";
inline constexpr const char* kAppVersion = "1.0.0";
inline constexpr const char* kAppIdentifier = "com.quorinsolutions.kvt";
// The origin the bridge's requests carry in the connect-src directive.
inline constexpr const char* kIpcOrigin = "http://ipc.localhost";

struct SecurityConfig {
  std::string content_security_policy;
  std::optional<std::string> dev_content_security_policy;
  bool freeze_prototype = false;
  std::vector<std::string> dangerous_disable_modification_of = {};
  bool asset_protocol_enabled = false;
  std::string ipc_pattern = "direct";
  std::vector<CommandCapability> capabilities;
};

struct BuildConfig {
  std::string frontend_dist = "../dist";
  std::optional<std::string> dev_url;
};

struct BundleConfig {
  bool active = true;
  std::string targets = "all";
  std::vector<std::string> icons;
  std::string license_file;
  std::string webview_install_mode = "downloadBootstrapper (silent)";
  bool allow_downgrades = true;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<std::string> windows;  // none: code creates every window
  SecurityConfig security;
  bool with_global_script_object = false;
  BuildConfig build;
  BundleConfig bundle;
  std::map<std::string, Json> plugins;
};

struct SemanticVersion {
  int major = 0, minor = 0, patch = 0;
  auto operator<=>(const SemanticVersion&) const = default;
};

// "1.2.3" without pre-release or build parts; none otherwise.
std::optional<SemanticVersion> parse_semantic_version(const std::string& text);

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string crate_name;
};

struct GeneratedContext {
  AppConfig config;
  const AssetTable* assets = nullptr;
  std::string default_window_icon;  // asset path of the window icon
  PackageInfo package;
  CommandAuthority authority;
};

// The policy's directives in order, joined by "; ".
std::string content_security_policy();

GeneratedContext create_generated_context(const AssetTable& assets);

}  // namespace quorin
