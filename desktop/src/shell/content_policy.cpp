/*
 * Builds a page's policy by copying the base policy directive by directive and appending the
 * table's and the page's hashes to the script directive; a base without one gains no hashes.
 */
#include "shell/content_policy.h"

#include <sstream>
#include <vector>

namespace quorin {

std::string page_content_policy(std::string_view base_policy, const AssetTable& table, std::string_view path) {
  std::string extra;
  if (!table.script_hash.empty()) extra += " " + table.script_hash;
  if (auto page = table.inline_script_hashes.find(path); page != table.inline_script_hashes.end()) {
    for (const auto& hash : page->second) extra += " " + hash;
  }

  std::string policy;
  size_t start = 0;
  while (start <= base_policy.size()) {
    size_t end = base_policy.find("; ", start);
    // For "default-src 'self'; script-src 'self'" the first end is 18 and the next start 20; the
    // last directive has no separator, so npos takes the rest.
    std::string_view directive = base_policy.substr(start, end == std::string_view::npos ? end : end - start);
    if (!policy.empty()) policy += "; ";
    policy += directive;
    if (directive.starts_with("script-src")) policy += extra;
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return policy;
}

}  // namespace quorin
