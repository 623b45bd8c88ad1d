#pragma once
// Where the maker's portal is, which Google client the program signs in
// with, which installation this is and where the maker's per-user folder
// lies: gathered once at start-up and read-only afterwards.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quorin {

inline constexpr const char* kPortalConfigFileName = "portal-config.json";
// The maker's deployment, in force unless a "portal-config.json" replaces it.
inline constexpr const char* kDefaultPortalConfig =
    R"({"base":"https://portal.quorinsolutions.com","googleClientId":""})";

struct PortalConfig {
  std::string google_client_id;  // "googleClientId"
  std::string base;              // "base": the portal's address, without trailing "/" once loaded
};

struct PortalState {
  std::string installation_id;  // never empty; the same at every start for this user on this machine
  PortalConfig config;
  std::string app_version;
  std::filesystem::path vendor_dir;  // the maker's per-user folder; holds the device-owner record
};

// Reads a configuration: a JSON object whose "googleClientId" and "base", when
// present, are texts (missing ones are empty; other members are ignored). A
// member given twice, another value type or a text that is not one JSON
// object fails, naming the expected value "struct PortalConfig".
Result<PortalConfig> deserialize_portal_config(std::string_view text);

// The first readable, valid "portal-config.json" of the program folder, then
// of its subfolder "desktop", replaces the built-in default whole. The
// maker's folder is created when missing; when that fails, the data folder
// takes its place. Never fails.
PortalState load_portal_state(const std::filesystem::path& data_folder, const std::filesystem::path& program_folder,
                              const std::string& app_version);

}  // namespace quorin
