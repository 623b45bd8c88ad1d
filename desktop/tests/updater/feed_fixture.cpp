#include "feed_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/encoding.h"

namespace quorin::testing {

pid_t FeedTest::server_ = -1;
int FeedTest::port_ = 0;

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
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

std::string with_trusted_comment(const std::string& signature, const std::string& comment) {
  std::string file = *from_base64(signature);
  size_t start = file.find("trusted comment: ", file.find('\n'));
  size_t end = file.find('\n', start);
  return to_base64(file.substr(0, start) + "trusted comment: " + comment + file.substr(end));
}

// One folder per test process: CTest runs the tests of a suite side by side.
std::filesystem::path FeedTest::folder() {
  return std::filesystem::path(QUORIN_TEST_BINARY_DIR) / "feed" / std::to_string(::getpid());
}

std::string FeedTest::base() { return "https://127.0.0.1:" + std::to_string(port_); }

void FeedTest::SetUpTestSuite() {
  std::filesystem::remove_all(folder());
  std::filesystem::create_directories(folder());
  const std::string f = quoted(folder().string());
  const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  run("openssl req -x509 " + ec + " -keyout " + f + "/ca.key -out " + f +
      "/ca.pem -days 2 -subj '/CN=QUORIN KVT Test Authority' -addext 'basicConstraints=critical,CA:TRUE' "
      "-addext 'keyUsage=critical,keyCertSign'");
  run("openssl req " + ec + " -keyout " + f + "/server.key -out " + f +
      "/server.csr -subj '/CN=localhost' -addext 'subjectAltName=IP:127.0.0.1,DNS:localhost'");
  run("openssl x509 -req -in " + f + "/server.csr -CA " + f + "/ca.pem -CAkey " + f + "/ca.key -CAcreateserial -out " +
      f + "/server.pem -days 2 -copy_extensions copy");
  write_file(folder() / "routes.json", "{}");

  const std::string script = std::string(QUORIN_TEST_SOURCE_DIR) + "/fake_feed.py";
  const std::string cert = (folder() / "server.pem").string(), key = (folder() / "server.key").string(),
                    routes = (folder() / "routes.json").string();
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  server_ = ::fork();
  if (server_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::execl("/usr/bin/python3", "python3", script.c_str(), cert.c_str(), key.c_str(), routes.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  port_ = 0;
  std::string line;
  char c = 0;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  ASSERT_FALSE(line.empty()) << "the fake feed did not start";
  port_ = std::stoi(line);
}

void FeedTest::TearDownTestSuite() {
  if (server_ > 0) {
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
    server_ = -1;
  }
  std::filesystem::remove_all(folder());
}

void FeedTest::SetUp() {
  // A suite whose feed did not start fails each of its tests, never skips them.
  ASSERT_GT(port_, 0) << "the fake feed is not running";
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  test_folder_ = folder() / (std::string(test->test_suite_name()) + "." + test->name());
  std::filesystem::remove_all(test_folder_);
  std::filesystem::create_directories(test_folder_);
  serve(Json::object());
}

void FeedTest::serve(const Json& routes) {
  std::filesystem::path temporary = folder() / "routes.json.tmp";
  write_file(temporary, routes.dump());
  std::filesystem::rename(temporary, folder() / "routes.json");
}

std::string FeedTest::make_key_pair(const std::string& name) {
  std::filesystem::path pub = test_folder_ / (name + ".pub"), sec = test_folder_ / (name + ".key");
  run("minisign -G -W -f -p " + quoted(pub.string()) + " -s " + quoted(sec.string()));
  return to_base64(read_file(pub));
}

std::string FeedTest::sign(const std::filesystem::path& file, const std::string& key_name, bool legacy) {
  std::filesystem::path signature = file.string() + ".minisig";
  run(std::string("minisign -S ") + (legacy ? "-l " : "") + "-s " + quoted((test_folder_ / (key_name + ".key")).string()) +
      " -m " + quoted(file.string()) + " -x " + quoted(signature.string()) + " -t 'QUORIN KVT 1.1.0 for linux-x86_64'");
  return to_base64(read_file(signature));
}

}  // namespace quorin::testing
