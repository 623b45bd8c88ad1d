// Build-time tool: compresses the built interface folder into a C++ source
// holding the embedded asset table and the script hash of the page policy.
//
//   asset_packer <dist folder> <output .cpp>

#include <brotli/encode.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string compress(const std::string& bytes) {
  size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("Brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string sha256_base64(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  unsigned char text[64];
  int n = EVP_EncodeBlock(text, digest, static_cast<int>(length));
  return std::string(reinterpret_cast<char*>(text), n);
}

std::string mime_type(const fs::path& path) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},   {".png", "image/png"},
      {".svg", "image/svg+xml"},             {".txt", "text/plain; charset=utf-8"},
      {".json", "application/json"},         {".jpg", "image/jpeg"},
      {".woff2", "font/woff2"},              {".ico", "image/x-icon"}};
  auto found = types.find(path.extension().string());
  return found == types.end() ? "application/octet-stream" : found->second;
}

bool has_inline_script(const std::string& html) {
  static const std::regex script_tag("<script\\b([^>]*)>", std::regex::icase);
  for (std::sregex_iterator it(html.begin(), html.end(), script_tag), end; it != end; ++it) {
    if ((*it)[1].str().find("src=") == std::string::npos) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: asset_packer <dist folder> <output .cpp>\n";
    return 2;
  }
  fs::path dist = argv[1];
  if (!fs::is_regular_file(dist / "index.html")) {
    std::cerr << "asset_packer: " << dist << " holds no built interface (run the web build first)\n";
    return 1;
  }

  std::map<std::string, fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (entry.is_regular_file()) files["/" + fs::relative(entry.path(), dist).generic_string()] = entry.path();
  }

  std::ostringstream source;
  source << "// Generated from the built interface by asset_packer. Do not edit.\n"
         << "#include \"shell/assets.h\"\n\nnamespace quorin {\nnamespace {\n";
  std::ostringstream entries;
  std::string script_hash;
  std::ostringstream pages;
  int index = 0;
  for (const auto& [path, file] : files) {
    std::string bytes = read_file(file);
    if (path.starts_with("/assets/") && file.extension() == ".js") {
      if (!script_hash.empty()) {
        std::cerr << "asset_packer: more than one interface script under /assets/\n";
        return 1;
      }
      script_hash = "'sha256-" + sha256_base64(bytes) + "'";
    }
    if (file.extension() == ".html") {
      if (has_inline_script(bytes)) {
        std::cerr << "asset_packer: " << path << " holds an inline script, which the page policy refuses\n";
        return 1;
      }
      pages << "  table.inline_script_hashes[\"" << path << "\"] = {};\n";
    }
    std::string packed = compress(bytes);
    source << "const unsigned char kAsset" << index << "[] = {";
    for (size_t i = 0; i < packed.size(); ++i) {
      if (i % 24 == 0) source << "\n";
      source << static_cast<unsigned>(static_cast<unsigned char>(packed[i])) << ",";
    }
    source << "};\n";
    entries << "  table.files.emplace(\"" << path << "\", EmbeddedAsset{std::string_view(reinterpret_cast<const char*>(kAsset"
            << index << "), " << packed.size() << "), \"" << mime_type(file) << "\"});\n";
    ++index;
  }
  source << "}  // namespace\n\nconst AssetTable& embedded_assets() {\n  static const AssetTable assets = [] {\n"
         << "    AssetTable table;\n"
         << entries.str() << pages.str() << "    table.script_hash = \"" << script_hash << "\";\n"
         << "    return table;\n  }();\n  return assets;\n}\n\n}  // namespace quorin\n";

  fs::path output = argv[2];
  fs::create_directories(output.parent_path());
  std::string text = source.str();
  if (read_file(output) != text) std::ofstream(output, std::ios::binary) << text;
  return 0;
}
