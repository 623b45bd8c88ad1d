/*
 * Checks the program's fixed configuration and the assets built into it. The configuration tests
 * compare the content policy, the updater settings and the version parser with literal values. The
 * asset tests go through serve_asset, which answers unknown paths with the interface page, so they
 * compare the served path as well as the presence of an answer. The script hash is worked out a
 * second time here with OpenSSL and then looked for in the page's policy.
 */
#include "main/app_config.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <regex>
#include <vector>

#include "shell/content_policy.h"

namespace quorin {
namespace {

// Computes the policy's hash source straight from the bytes, so that the table's value is not
// checked against itself.
std::string independent_script_hash(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  // A SHA-256 digest of 32 bytes becomes 44 base64 characters plus a closing zero byte, so 64 is
  // enough.
  unsigned char text[64];
  int n = EVP_EncodeBlock(text, digest, static_cast<int>(length));
  return "'sha256-" + std::string(reinterpret_cast<char*>(text), n) + "'";
}

// The whole text is compared, so a change in order, spacing or any single source fails.
TEST(AppConfig, PolicyDirectivesInOrder) {
  EXPECT_EQ(content_security_policy(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
            "font-src 'self' data:; connect-src 'self' ipc: http://ipc.localhost; object-src 'none'; "
            "base-uri 'self'; frame-ancestors 'self'");
}

TEST(AppConfig, UpdaterHasOneEndpointAndAKey) {
  GeneratedContext context = create_generated_context(embedded_assets());
  const Json& updater = context.config.plugins.at("updater");
  ASSERT_EQ(updater.size(), 2u);
  ASSERT_EQ(updater["endpoints"].size(), 1u);
  EXPECT_TRUE(updater["endpoints"][0].get<std::string>().ends_with(
      "/api/software/updates/kvt/stable/{{target}}/{{arch}}/{{current_version}}"));
  EXPECT_TRUE(updater["endpoints"][0].get<std::string>().starts_with("https://"));
  EXPECT_EQ(updater["pubkey"].get<std::string>().size(), 152u);
  EXPECT_TRUE(context.config.windows.empty());
  // The outer parentheses keep the commas inside the braces from being read as separators between
  // the macro's arguments.
  EXPECT_EQ(context.package.version, (SemanticVersion{1, 0, 0}));
  EXPECT_EQ(context.package.name, "QUORIN KVT");
  EXPECT_EQ(context.config.identifier, "com.quorinsolutions.kvt");
}

TEST(AppConfig, SemanticVersions) {
  EXPECT_EQ(parse_semantic_version("1.0.0"), (SemanticVersion{1, 0, 0}));
  EXPECT_EQ(parse_semantic_version("12.3.45"), (SemanticVersion{12, 3, 45}));
  // In turn: a missing part, a pre-release suffix, a build suffix, a leading letter, no text at
  // all and a trailing space. Only three bare numbers are accepted.
  for (const char* bad : {"1.0", "1.0.0-beta", "1.0.0+1", "v1.0.0", "", "1.0.0 "}) {
    EXPECT_FALSE(parse_semantic_version(bad).has_value()) << bad;
  }
}

TEST(EmbeddedAssets, HoldsThePagesTheLicencesAndTheScriptHashOfTheServedScript) {
  const AssetTable& table = embedded_assets();
  // The total is the six paths listed below, the page's script and stylesheet, and the seven
  // licences of the next test. Adding or dropping an asset means changing this number.
  ASSERT_EQ(table.files.size(), 15u);
  for (const char* path : {"/index.html", "/splash.html", "/branding/splash.css", "/branding/quorin-kvt.png",
                           "/branding/quorin-wordmark.svg", "/branding/quorin-wordmark-source.png"}) {
    EXPECT_TRUE(table.files.count(path)) << path;
  }
  // Kept in a variable because the matches below point into this text and are read until the end
  // of the test.
  std::string index = serve_asset(table, "/index.html")->bytes;
  std::smatch script, style;
  // The script and stylesheet names have a part that is not fixed here, so they are read from the
  // page that refers to them.
  ASSERT_TRUE(std::regex_search(index, script, std::regex("src=\"(/assets/index-[^\"]+\\.js)\"")));
  ASSERT_TRUE(std::regex_search(index, style, std::regex("href=\"(/assets/index-[^\"]+\\.css)\"")));
  auto served_script = serve_asset(table, script[1].str());
  ASSERT_TRUE(served_script.has_value());
  // Without this check a script missing from the table would pass unnoticed, as the interface page
  // would be served in its place.
  EXPECT_EQ(served_script->path, script[1].str());
  EXPECT_TRUE(table.files.count(style[1].str()));
  EXPECT_EQ(table.script_hash, independent_script_hash(served_script->bytes));
  // 53 is the 8 characters of 'sha256- with its opening quote, the 44 of the base64 digest and the
  // closing quote.
  EXPECT_EQ(table.script_hash.size(), 53u);
  // at() throws for a page without an entry, so each page must be listed even though it has no
  // inline script.
  EXPECT_TRUE(table.inline_script_hashes.at("/index.html").empty());
  EXPECT_TRUE(table.inline_script_hashes.at("/splash.html").empty());
}

// The city list and every library whose code the program or its interface
// carries: each licence is served as text under its own path.
TEST(EmbeddedAssets, ServesTheLicenceOfEachCarriedLibrary) {
  struct Case {
    const char* path;
    std::vector<const char*> holds;
  };
  const Case cases[] = {
      {"/licenses/sri-lanka-cities.txt", {"Copyright (c) 2016 Maduka Jayalath"}},
      {"/licenses/nlohmann-json.txt", {"Copyright (c) 2013-2022 Niels Lohmann", "MIT License"}},
      {"/licenses/react.txt", {"react ", "Meta Platforms", "MIT License"}},
      {"/licenses/react-dom.txt", {"react-dom ", "Meta Platforms", "MIT License"}},
      {"/licenses/scheduler.txt", {"scheduler ", "Meta Platforms", "MIT License"}},
      {"/licenses/lucide-react.txt", {"lucide-react ", "ISC License", "Cole Bemis"}},
      {"/licenses/libphonenumber-js.txt", {"libphonenumber-js ", "(The MIT License)", "Apache License"}},
  };
  for (const auto& test : cases) {
    auto served = serve_asset(embedded_assets(), test.path);
    ASSERT_TRUE(served.has_value()) << test.path;
    // Shows that the licence itself was found and not the fallback page.
    EXPECT_EQ(served->path, test.path);
    EXPECT_EQ(served->mime_type, "text/plain; charset=utf-8") << test.path;
    for (const char* text : test.holds) EXPECT_NE(served->bytes.find(text), std::string::npos) << test.path << ": " << text;
  }
}

TEST(EmbeddedAssets, UnknownPathsFallBackToTheInterfacePage) {
  auto served = serve_asset(embedded_assets(), "/no/such/page");
  ASSERT_TRUE(served.has_value());
  EXPECT_EQ(served->path, "/index.html");
  EXPECT_EQ(served->mime_type, "text/html; charset=utf-8");
}

TEST(EmbeddedAssets, PagePolicyCarriesTheScriptHashInScriptSrc) {
  const AssetTable& table = embedded_assets();
  std::string policy = page_content_policy(content_security_policy(), table, "/index.html");
  // Searching up to the next directive proves that the hash is the last source of script-src, and
  // not merely somewhere in the policy.
  EXPECT_NE(policy.find("script-src 'self' " + table.script_hash + "; style-src"), std::string::npos) << policy;
  EXPECT_TRUE(policy.starts_with("default-src 'self'; "));
  EXPECT_TRUE(policy.ends_with("frame-ancestors 'self'"));
}

}  // namespace
}  // namespace quorin
