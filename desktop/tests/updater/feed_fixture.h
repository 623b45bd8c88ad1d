#pragma once
// The updater's test world: a certificate authority made for this test run
// (trusted only by these tests), a fake feed serving HTTPS on loopback, and
// minisign key pairs made with the real minisign tool.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "base/json.h"
#include "support/files.h"

namespace quorin::testing {

// Runs a shell command; fails the test when it fails. Answers its output.
std::string run(const std::string& command);
std::string quoted(const std::string& text);

// The Base64 signature file with another trusted comment line.
std::string with_trusted_comment(const std::string& signature, const std::string& comment);

class FeedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // The feed's base address ("https://127.0.0.1:<port>").
  static std::string base();
  static std::filesystem::path ca_file() { return folder() / "ca.pem"; }
  static std::filesystem::path folder();

  // Serves the routes ({path: {status, body | file}}) from now on.
  void serve(const Json& routes);

  // A minisign key pair in the test folder; answers the Base64 of the public
  // key file, as the program keeps its key.
  std::string make_key_pair(const std::string& name);
  // Signs the file with the named key ("-l" for the legacy form); answers the
  // Base64 of the signature file.
  std::string sign(const std::filesystem::path& file, const std::string& key_name, bool legacy = false);

  std::filesystem::path test_folder_;

 private:
  static pid_t server_;
  static int port_;
};

}  // namespace quorin::testing
