/*
 * Fills the shell's start-up context from constants compiled into the program, adding the page
 * policy and the command capability. The capability is stored first, because the command authority
 * is then created from the stored entry.
 */
#include "main/app_config.h"

#include <cstdio>

namespace quorin {
namespace {

constexpr const char* kUpdateEndpoint =
    "https://updates.quorinsolutions.com/api/software/updates/kvt/stable/{{target}}/{{arch}}/{{current_version}}";

// The update signing public key: Base64 of the two-line minisign key file.
constexpr const char* kUpdatePublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNzZGNUI4NTEwQUZDNDdBMApSV1NnUi93S1ViajFkdEVsQzdXUlNNaW5MTW1v"
    "UEtxY3BWUzllZ2NuZnRTNVkyNnU3ZUtjanpKZwo=";

}  // namespace

std::string content_security_policy() {
  // Starting from a std::string makes the + operators join text; two plain character pointers
  // can't be added. The ipc: scheme and kIpcOrigin stand in connect-src because a request to an
  // origin not listed there is blocked by the web view.
  return std::string("default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
                     "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self' ipc: ") +
         kIpcOrigin + "; object-src 'none'; base-uri 'self'; frame-ancestors 'self'";
}

std::optional<SemanticVersion> parse_semantic_version(const std::string& text) {
  SemanticVersion version;
  int consumed = 0;
  // %n stores how many characters were read and isn't counted in the result, so 3 means all
  // numbers were found. "1.2.3" reads 5 of 5 characters and passes; "1.2.3-rc" reads 5 of 8 and
  // gives none.
  if (std::sscanf(text.c_str(), "%d.%d.%d%n", &version.major, &version.minor, &version.patch, &consumed) != 3 ||
      consumed != static_cast<int>(text.size()) || version.major < 0 || version.minor < 0 || version.patch < 0) {
    return std::nullopt;
  }
  return version;
}

GeneratedContext create_generated_context(const AssetTable& assets) {
  GeneratedContext context;
  AppConfig& config = context.config;
  config.product_name = kProductName;
  config.version = kAppVersion;
  config.identifier = kAppIdentifier;

  config.security.content_security_policy = content_security_policy();
  config.security.capabilities.push_back(local_service_catalog_capability());

  config.bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                         "icons/icon.ico",  "icons/icon.icns",   "icons/icon.png"};
  config.bundle.license_file = "installer/TERMS-AND-CONDITIONS.txt";

  config.plugins["updater"] = Json{{"endpoints", Json::array({kUpdateEndpoint})}, {"pubkey", kUpdatePublicKey}};

  // Only the address is kept, so the asset table must outlive the context.
  context.assets = &assets;
  context.default_window_icon = "/branding/quorin-kvt.png";
  // The result is dereferenced unchecked: kAppVersion must remain three plain numbers.
  context.package = PackageInfo{kProductName, *parse_semantic_version(kAppVersion), "",
                                "QUORIN KVT desktop application", "quorin-kvt"};
  context.authority = create_command_authority(config.security.capabilities.front());
  return context;
}

}  // namespace quorin
