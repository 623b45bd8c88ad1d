#pragma once
// The content-security policy sent with every HTML page.

#include <string>
#include <string_view>

#include "shell/assets.h"

namespace quorin {

// `base_policy` extended for the page at `path`: the table's script hash and
// the page's inline-script hashes join the "script-src" directive.
std::string page_content_policy(std::string_view base_policy, const AssetTable& table, std::string_view path);

}  // namespace quorin
