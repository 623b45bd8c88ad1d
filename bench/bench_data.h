#pragma once
// What the benchmark programs work on: a scratch folder of their own and
// synthetic workspaces of work orders of a chosen size.

#include <filesystem>
#include <string>

#include "base/json.h"

namespace quorin::bench {

// An empty folder under the system's temporary folder, emptied first.
inline std::filesystem::path fresh_bench_folder(const std::string& name) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

// Work orders adding up to about `bytes` bytes of compact JSON. Their notes
// are made of `note_fill`, so two lists with other fills differ on every
// page; every order also carries the members of `extra`.
inline Json synthetic_work_orders(size_t bytes, char note_fill = 'n', const Json& extra = Json::object()) {
  Json orders = Json::array();
  size_t approximate = 0;
  for (int i = 0; approximate < bytes; ++i) {
    Json order = {{"id", "order-" + std::to_string(i)},
                  {"number", "WO-" + std::to_string(i)},
                  {"status", "In Progress"},
                  {"notes", std::string(400, note_fill)},
                  {"totalCents", i * 1250}};
    for (const auto& [key, value] : extra.items()) order[key] = value;
    approximate += write_json(order).size() + 1;
    orders.push_back(std::move(order));
  }
  return orders;
}

}  // namespace quorin::bench
