#include "portal/portal_state.h"

#include <set>

#include "base/json.h"
#include "base/private_folders.h"
#include "base/regular_file.h"
#include "platform/folders.h"
#include "portal/installation_id.h"

namespace quorin {
namespace {

constexpr const char* kInvalidConfigMessage = "invalid type: expected struct PortalConfig";
constexpr const char* kDuplicateMemberMessage = "duplicate field: expected struct PortalConfig";

// Reads one member of the configuration; an absent one is the empty text.
Status read_member(const Json& object, const char* name, std::string& value) {
  auto member = object.find(name);
  if (member == object.end()) return {};
  if (!member->is_string()) return fail(kInvalidConfigMessage);
  value = member->get<std::string>();
  return {};
}

std::optional<PortalConfig> read_config_file(const std::filesystem::path& file) {
  Result<std::string> text = read_regular_file(file, LinkAtPath::Follow);
  if (!text) return std::nullopt;
  Result<PortalConfig> config = deserialize_portal_config(*text);
  if (!config) return std::nullopt;
  return *config;
}

// The maker's folder holds the device-owner record and the key that seals it,
// so it is made private, as the data folder is.
std::filesystem::path choose_vendor_dir(const std::filesystem::path& data_folder) {
  Result<std::filesystem::path> maker = maker_data_folder();
  if (maker && create_private_folders(*maker)) return *maker;
  // A data folder that cannot be made either leaves only the installation id
  // unkept; start-up reports that folder's own fault.
  static_cast<void>(create_private_folders(data_folder));
  return data_folder;
}

}  // namespace

Result<PortalConfig> deserialize_portal_config(std::string_view text) {
  // The reader keeps the last of repeated members; the configuration must
  // name each member once, so repeats are caught while reading.
  std::set<std::string> seen;
  bool repeated = false;
  Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (depth == 1 && event == Json::parse_event_t::key && !seen.insert(parsed.get<std::string>()).second) {
      repeated = true;
    }
    return true;
  };
  Result<Json> read = read_json(text, watch);
  if (!read) return read.failure();
  const Json& value = *read;
  if (repeated) return fail(kDuplicateMemberMessage);
  if (!value.is_object()) return fail(kInvalidConfigMessage);
  PortalConfig config;
  if (Status read = read_member(value, "googleClientId", config.google_client_id); !read) return read.failure();
  if (Status read = read_member(value, "base", config.base); !read) return read.failure();
  return config;
}

PortalState load_portal_state(const std::filesystem::path& data_folder, const std::filesystem::path& program_folder,
                              const std::string& app_version) {
  PortalState state;
  state.config = *deserialize_portal_config(kDefaultPortalConfig);
  for (const std::filesystem::path& file :
       {program_folder / kPortalConfigFileName, program_folder / "desktop" / kPortalConfigFileName}) {
    if (std::optional<PortalConfig> found = read_config_file(file)) {
      state.config = std::move(*found);
      break;
    }
  }
  while (!state.config.base.empty() && state.config.base.back() == '/') state.config.base.pop_back();
  state.vendor_dir = choose_vendor_dir(data_folder);
  state.installation_id = installation_id(state.vendor_dir);
  state.app_version = app_version;
  return state;
}

}  // namespace quorin
