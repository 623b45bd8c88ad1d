#pragma once
// The updater's test world: the update feed played by an HTTPS server on
// loopback, whose certificate authority (made for this test run) only these
// tests trust, and minisign key pairs made with the real minisign tool.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "support/files.h"
#include "support/https_server.h"

namespace quorin::testing {

// Runs a shell command; fails the test when it fails. Answers its output.
std::string run(const std::string& command);
std::string quoted(const std::string& text);

// The Base64 signature file with another trusted comment line.
std::string with_trusted_comment(const std::string& signature, const std::string& comment);

// The trusted comment a release of that version is signed with.
std::string release_comment(const std::string& version);

class FeedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // The feed's base address ("https://127.0.0.1:<port>").
  static std::string base();
  static std::filesystem::path ca_file();
  static HttpsServer& server();

  // From now on each path answers its reply; any other path 404.
  void serve(std::map<std::string, Reply> routes);

  // A minisign key pair in the test folder; answers the Base64 of the public
  // key file, as the program keeps its key.
  std::string make_key_pair(const std::string& name);
  // Signs the file with the named key ("-l" for the legacy form) and the
  // trusted comment; answers the Base64 of the signature file.
  std::string sign(const std::filesystem::path& file, const std::string& key_name, bool legacy = false,
                   const std::string& comment = release_comment("1.1.0"));

  std::filesystem::path test_folder_;

 private:
  static std::filesystem::path folder();
};

}  // namespace quorin::testing
