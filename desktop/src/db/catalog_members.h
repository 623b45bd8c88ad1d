#pragma once
// Which top-level members of a workspace state each catalog carries.

#include <array>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace quorin {

inline constexpr std::array<const char*, 2> kRegistryMembers = {"equipment", "serviceZones"};
inline constexpr std::array<const char*, 9> kPeopleMembers = {
    "clients", "employees", "sites", "assets", "roles", "roleCatalog", "roleSequence", "attendanceStandardMinutes",
    "attendance"};

// The members a catalog of the kind carries: "services" and "products" their
// own one, "registry" and "people" theirs, any other kind none.
inline std::vector<std::string_view> catalog_kind_members(std::string_view kind) {
  if (kind == "services" || kind == "products") return {kind};
  if (kind == "registry") return {kRegistryMembers.begin(), kRegistryMembers.end()};
  if (kind == "people") return {kPeopleMembers.begin(), kPeopleMembers.end()};
  return {};
}

// Copies each named member that `catalog` has into `state`, replacing what the
// state holds under that name (a null too). Answers whether any was copied.
template <size_t N>
bool copy_catalog_members(Json& state, const Json& catalog, const std::array<const char*, N>& names) {
  bool copied = false;
  for (const char* name : names) {
    auto member = catalog.find(name);
    if (member == catalog.end()) continue;
    state[name] = *member;
    copied = true;
  }
  return copied;
}

}  // namespace quorin
