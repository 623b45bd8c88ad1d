/*
 * Turns a capability into per-command rows once, then answers each call by looking up its command
 * name in them. create_command_authority resolves the capability's permissions through the
 * manifest and files a copy of the same row under every command they allow or deny. check_command
 * reads refusals before grants, and a call that no grant matches is refused.
 */
#include "main/command_permissions.h"

#include <fnmatch.h>

#include <algorithm>

namespace quorin {
namespace {

constexpr const char* kAppManifest = "__app-acl__";
// The trailing slash is part of the prefix test: without it, a longer host name that merely begins
// the same way would count as local content.
constexpr const char* kLocalOrigin = "quorin://localhost/";

// Links command names to permission identifiers: "save_registry" becomes "save-registry", and so
// "allow-save-registry" in the manifest. The capability's list must use this spelling.
std::string hyphenated(std::string name) {
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

bool any_pattern_matches(const std::vector<std::string>& patterns, const std::string& value) {
  // With flags 0 a "*" also matches "/", so a pattern can span several parts of an address. An
  // empty pattern list matches nothing.
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return fnmatch(pattern.c_str(), value.c_str(), 0) == 0; });
}

bool origin_matches(const CommandGrant& grant, const CommandCaller& caller) {
  if (grant.origin == CallOrigin::LocalContent) return is_local_content(caller.page_url);
  // Local content never matches a remote row, even if one of its patterns would fit the address.
  return !is_local_content(caller.page_url) && any_pattern_matches(grant.remote_patterns, caller.page_url);
}

bool row_matches(const CommandGrant& grant, const CommandCaller& caller) {
  if (!origin_matches(grant, caller)) return false;
  // One matching label is enough. The local capability has no webview patterns, so there the
  // window label alone decides: "main" passes, and any other label is refused.
  return any_pattern_matches(grant.webview_patterns, caller.webview_label) ||
         any_pattern_matches(grant.window_patterns, caller.window_label);
}

}  // namespace

const std::vector<std::string>& command_names() {
  static const std::vector<std::string> names = {
      "api_call",           "choose_backup_folder", "generate_pdf",           "save_export_file",
      "save_json_file",     "save_people_catalog",  "save_product_catalog",   "save_quotation_pdf",
      "save_registry",      "save_service_catalog", "window_close",           "window_minimize",
      "window_start_drag",  "window_toggle_maximize"};
  return names;
}

CommandCapability local_service_catalog_capability() {
  return CommandCapability{
      .identifier = "local-service-catalog",
      .description =
          "Allow the main private local workspace to run SQLite, catalogs, PDF exports, and backups natively.",
      .local_content = true,
      .remote_addresses = {},
      .window_patterns = {"main"},
      .webview_patterns = {},
      .permissions = {"allow-save-service-catalog", "allow-save-product-catalog", "allow-save-registry",
                      "allow-save-people-catalog", "allow-save-quotation-pdf", "allow-save-json-file",
                      "allow-save-export-file", "allow-choose-backup-folder", "allow-api-call",
                      "allow-generate-pdf", "allow-window-minimize", "allow-window-toggle-maximize",
                      "allow-window-close", "allow-window-start-drag"},
  };
}

PermissionManifest application_manifest() {
  PermissionManifest manifest;
  for (const auto& name : command_names()) {
    std::string allow = "allow-" + hyphenated(name);
    std::string deny = "deny-" + hyphenated(name);
    manifest.permissions[allow] = CommandPermission{allow, {name}, {}};
    manifest.permissions[deny] = CommandPermission{deny, {}, {name}};
  }
  return manifest;
}

CommandAuthority create_command_authority(const CommandCapability& capability) {
  CommandAuthority authority;
  authority.manifests[kAppManifest] = application_manifest();
  const PermissionManifest& manifest = authority.manifests[kAppManifest];

  CommandGrant row;
  row.origin = capability.local_content ? CallOrigin::LocalContent : CallOrigin::Remote;
  row.remote_patterns = capability.remote_addresses;
  row.window_patterns = capability.window_patterns;
  row.webview_patterns = capability.webview_patterns;

  for (const auto& identifier : capability.permissions) {
    auto found = manifest.permissions.find(identifier);
    // An identifier the manifest lacks is passed over without an error; a misspelled one therefore
    // leaves its command without a grant, and calls to it are refused.
    if (found == manifest.permissions.end()) continue;
    for (const auto& command : found->second.allowed_commands) authority.granted_commands[command].push_back(row);
    for (const auto& command : found->second.denied_commands) authority.refused_commands[command].push_back(row);
  }
  authority.check_app_commands = true;
  return authority;
}

bool is_local_content(const std::string& page_url) { return page_url.rfind(kLocalOrigin, 0) == 0; }

std::optional<std::string> check_command(const CommandAuthority& authority, const std::string& command,
                                         const CommandCaller& caller) {
  std::string refusal = "Command " + command + " not allowed by ACL";
  // Refusals come first, so a deny row wins over any grant. They are compared by origin alone:
  // window and webview labels do not narrow a refusal.
  if (auto refused = authority.refused_commands.find(command); refused != authority.refused_commands.end()) {
    for (const auto& row : refused->second) {
      if (origin_matches(row, caller)) return refusal;
    }
  }
  auto granted = authority.granted_commands.find(command);
  if (granted == authority.granted_commands.end()) return refusal;
  for (const auto& row : granted->second) {
    // None means admitted; the first matching row settles it, so the order of the rows does not
    // change the answer.
    if (row_matches(row, caller)) return std::nullopt;
  }
  return refusal;
}

}  // namespace quorin
