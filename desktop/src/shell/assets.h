#pragma once
// The built interface, embedded in the program as Brotli-compressed files
// looked up by exact path, with the script hashes that the content-security
// policy carries.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

struct EmbeddedAsset {
  std::string_view compressed;  // Brotli stream of the file's bytes
  std::string_view mime_type;
};

struct AssetTable {
  std::map<std::string, EmbeddedAsset, std::less<>> files;  // "/index.html" -> asset
  std::string script_hash;                                    // "'sha256-...'" for every page
  std::map<std::string, std::vector<std::string>, std::less<>> inline_script_hashes;  // per HTML page
};

// The table generated from the built interface when the program is built.
const AssetTable& embedded_assets();

struct ServedAsset {
  std::string path;  // the path actually served
  std::string bytes;
  std::string mime_type;
};

// The file for `path`, or "/index.html" when the table has no such path.
// None when the table has neither or the stored stream is damaged.
std::optional<ServedAsset> serve_asset(const AssetTable& table, std::string_view path);

// Brotli decompression of a whole stream; none when it is malformed.
std::optional<std::string> brotli_decompress(std::string_view compressed);

}  // namespace quorin
