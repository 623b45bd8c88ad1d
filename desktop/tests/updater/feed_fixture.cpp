/*
 * Runs a local HTTPS update feed for a test suite and makes keys and signatures with the minisign
 * command line. The suite shares one server, whose handler looks each request up in a route table;
 * a test replaces that table through serve, under the lock the handler also takes. The server
 * exists only between suite set-up and tear-down, so its address may be asked for only then. Keys
 * live in the current test's folder and are found again by name when signing.
 */
#include "feed_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "base/encoding.h"
#include "updater/release.h"

namespace quorin::testing {
namespace {

// Members are destroyed in reverse order, so the server goes before the routes and the lock its
// handler uses.
struct Feed {
  std::mutex lock;
  std::map<std::string, Reply> routes;
  TestCertificates certificates;
  std::unique_ptr<HttpsServer> server;
};

Feed& feed() {
  static Feed shared;
  return shared;
}

}  // namespace

// Returns standard output and error together; a non-zero exit throws with that output in the
// message.
std::string run(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  size_t count = 0;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  if (pclose(pipe) != 0) throw std::runtime_error("command failed: " + command + "\n" + output);
  return output;
}

std::string quoted(const std::string& text) {
  std::string result = "'";
  // A quote inside the text closes the string, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

std::string with_trusted_comment(const std::string& signature, const std::string& comment) {
  std::string file = *from_base64(signature);
  // The search starts after the first line, since "untrusted comment: " there contains the same
  // words. Only the comment's text changes; the signature lines stay as they were, made for the
  // old comment.
  size_t start = file.find("trusted comment: ", file.find('\n'));
  size_t end = file.find('\n', start);
  return to_base64(file.substr(0, start) + "trusted comment: " + comment + file.substr(end));
}

std::string release_comment(const std::string& version) { return release_signature_comment(version); }

// One folder per test process: CTest runs the tests of a suite side by side.
std::filesystem::path FeedTest::folder() {
  return std::filesystem::path(QUORIN_TEST_BINARY_DIR) / "feed" / std::to_string(::getpid());
}

std::string FeedTest::base() { return server().base_url(); }

std::filesystem::path FeedTest::ca_file() { return feed().certificates.authority; }

HttpsServer& FeedTest::server() { return *feed().server; }

void FeedTest::SetUpTestSuite() {
  std::filesystem::remove_all(folder());
  feed().certificates = make_test_certificates(folder());
  feed().server = std::make_unique<HttpsServer>(feed().certificates, [](const ReceivedRequest& request) {
    std::lock_guard hold(feed().lock);
    // The path includes the query, so a route must be keyed with it; a path without a route gets a
    // 404.
    auto route = feed().routes.find(request.path);
    return route != feed().routes.end() ? route->second : Reply{404, "not found"};
  });
}

void FeedTest::TearDownTestSuite() {
  feed().server.reset();
  std::filesystem::remove_all(folder());
}

void FeedTest::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  test_folder_ = folder() / (std::string(test->test_suite_name()) + "." + test->name());
  std::filesystem::remove_all(test_folder_);
  std::filesystem::create_directories(test_folder_);
  // The server outlives each test, so the routes of the previous one are cleared here.
  serve({});
}

void FeedTest::serve(std::map<std::string, Reply> routes) {
  std::lock_guard hold(feed().lock);
  feed().routes = std::move(routes);
}

std::string FeedTest::make_key_pair(const std::string& name) {
  std::filesystem::path pub = test_folder_ / (name + ".pub"), sec = test_folder_ / (name + ".key");
  // -W makes a key without a password, so neither this command nor a later signing stops to ask
  // for one.
  run("minisign -G -W -f -p " + quoted(pub.string()) + " -s " + quoted(sec.string()));
  return to_base64(read_file(pub));
}

// The key must have been made in this same test by make_key_pair under key_name. The signature is
// written beside the file and returned in base64.
std::string FeedTest::sign(const std::filesystem::path& file, const std::string& key_name, bool legacy,
                           const std::string& comment) {
  std::filesystem::path signature = file.string() + ".minisig";
  run(std::string("minisign -S ") + (legacy ? "-l " : "") + "-s " + quoted((test_folder_ / (key_name + ".key")).string()) +
      " -m " + quoted(file.string()) + " -x " + quoted(signature.string()) + " -t " + quoted(comment));
  return to_base64(read_file(signature));
}

}  // namespace quorin::testing
