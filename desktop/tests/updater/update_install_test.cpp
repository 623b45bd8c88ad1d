/*
 * Drives install_update from the feed's answer to the started installer, with a shell script as
 * the package. Each test signs that script, offers it through the loopback server and calls
 * install(), whose hooks stand in for the program: they report cancellation and perform the last
 * step. What happened is read from three places: the answer, the count of last steps, and the
 * disk, where the script leaves a mark and the packages folder shows what was kept. Refused
 * installs must leave neither mark nor package.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "feed_fixture.h"
#include "updater/installer_launch.h"
#include "updater/update_install.h"

namespace quorin::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kFeedPath = "/api/software/updates/kvt/stable/linux/x86_64/1.0.0";
constexpr const char* kPackagePath = "/packages/quorin-kvt-1.1.0-installer";
// Comes back as the install's error, which tells the hook's own refusal from other failures.
constexpr const char* kHeldForTheTest = "Held for the test";
// Small enough that a hostile package shows as too large at once.
constexpr size_t kPackageLimit = 64 * 1024;

// Waits up to `seconds` for the condition; false when it never held.
template <class Condition>
bool eventually(Condition condition, std::chrono::seconds seconds = 20s) {
  // The condition is tried before each look at the clock, so it runs at least once, and the steady
  // clock keeps changes of the system time out of the wait.
  const auto deadline = std::chrono::steady_clock::now() + seconds;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class UpdateInstallTest : public FeedTest {
 protected:
  void SetUp() override {
    // GoogleTest calls only this override, so the base's preparation has to be called here, before
    // its folder is used.
    FeedTest::SetUp();
    public_key_ = make_key_pair("release");
    // The public half is dropped: this key exists only to sign packages that must be refused.
    make_key_pair("other");
    marker_ = test_folder_ / "installer-ran";
    package_ = test_folder_ / "installer.sh";
    packages_ = test_folder_ / "packages";
    std::filesystem::create_directories(packages_);
    // The mark appears whole, naming the started file.
    write_file(package_, "#!/bin/sh\necho \"$0\" > " + quoted(marker_.string() + ".part") + " && mv " +
                             quoted(marker_.string() + ".part") + " " + quoted(marker_.string()) + "\n");
  }

  // The release document of `version` whose package lies at `url` (the
  // served package by default) with the given signature.
  std::string release(const std::string& version, const std::string& signature, const std::string& url = "") {
    // Built at run time because the default package address contains the server's base address and
    // port.
    Json document = {{"version", version},
                     {"notes", "Faster backups"},
                     {"pub_date", "2026-03-01T08:00:00Z"},
                     {"platforms",
                      {{"linux-x86_64", {{"url", url.empty() ? base() + kPackagePath : url}, {"signature", signature}}}}}};
    return document.dump();
  }

  // Offers the release with `package` as the package's answer (by default the signed script).
  void offer(const std::string& version, const std::string& signature, std::optional<Reply> package = std::nullopt,
             const std::string& url = "") {
    // Replaces all routes, so nothing from an earlier offer is left. With another `url` the
    // package is still served at its usual path, but the release does not point to it.
    serve({{kFeedPath, {200, release(version, signature, url)}},
           {kPackagePath, package.value_or(Reply{200, read_file(package_), "application/octet-stream"})}});
  }

  // With `package_parent` empty, the package goes under the temporary folder.
  Result<Json> install(const std::optional<std::string>& portal_base = std::nullopt,
                       std::optional<std::filesystem::path> package_parent = std::nullopt) {
    // value_or fills in only for nullopt. An empty portal or an empty path is passed on as it is,
    // and tests rely on that for "no portal" and for the temporary folder.
    UpdateSettings settings{portal_base.value_or(base()), "1.0.0", public_key_, package_parent.value_or(packages_),
                            kPackageLimit, 1024, stall_window_};
    InstallHooks hooks;
    hooks.trust = HttpsTrust{ca_file()};
    hooks.cancelled = [this] { return cancelled_.load(); };
    hooks.start_and_end = [this](const std::filesystem::path& installer) -> Status {
      // Counted before anything can refuse, so a held step counts too, and zero means the install
      // never got this far.
      ++last_steps_;
      if (hold_) return fail(kHeldForTheTest);
      Status started = start_installer(installer);
      // Takes the place of ending the program, since the test has to go on running; it is set only
      // once the installer has started.
      if (started) ended_ = true;
      return started;
    };
    return install_update(settings, hooks);
  }

  // The installer runs on its own; wait for its mark.
  bool installer_ran() { return eventually([&] { return std::filesystem::exists(marker_); }, 5s); }

  std::vector<std::filesystem::path> packages_left() const {
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(packages_)) left.push_back(entry.path());
    return left;
  }

  std::string public_key_;
  // Written by the started script with its own path, so its existence proves a start and its
  // content tells which file ran.
  std::filesystem::path marker_;
  std::filesystem::path package_;
  std::filesystem::path packages_;
  // Atomic because the cancellation test sets it from a second thread while install() reads it.
  std::atomic<bool> cancelled_{false};
  // Long enough that a busy machine never reads a slow answer as a stall;
  // the stall's own case shortens it.
  std::chrono::milliseconds stall_window_ = 60s;
  // Makes the last step refuse instead of starting the installer.
  bool hold_ = false;
  bool ended_ = false;
  int last_steps_ = 0;
};

TEST_F(UpdateInstallTest, ASignedNewerReleaseIsStartedFromItsPrivateFolderAndTheProgramEnds) {
  for (bool legacy : {false, true}) {
    // Clears the traces of the first pass; otherwise the legacy pass could succeed on the earlier
    // mark.
    std::filesystem::remove(marker_);
    ended_ = false;
    offer("1.1.0", sign(package_, "release", legacy));
    auto answer = install();
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer, (Json{{"installed", true}}));
    EXPECT_TRUE(ended_);
    ASSERT_TRUE(installer_ran());
    // echo ends the path with a newline, which is dropped here.
    std::filesystem::path started = read_file(marker_).substr(0, read_file(marker_).size() - 1);
    // The started file lies one private folder below packages_, hence two steps up.
    EXPECT_EQ(started.parent_path().parent_path(), packages_) << "the verified copy is started, not the served file";
    // Exactly 0700: the owner has full access, and group and others have none.
    EXPECT_EQ(std::filesystem::status(started.parent_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(read_file(started), read_file(package_));
    // A successful install leaves the package in place for the running installer, so the test
    // removes it itself.
    std::filesystem::remove_all(started.parent_path());
  }
}

TEST_F(UpdateInstallTest, AHostileFeedOrPackageIsRefusedWithItsMessageAndNothingStarts) {
  std::filesystem::path tampered = test_folder_ / "tampered.sh";
  write_file(tampered, read_file(package_) + "echo extra\n");
  const std::string good = sign(package_, "release");
  const std::string script = read_file(package_);
  const Reply package{200, script, "application/octet-stream"};
  // Copies the good package reply and alters one trait, so that trait alone accounts for the
  // refusal.
  auto with = [&](auto change) {
    Reply changed = package;
    change(changed);
    return changed;
  };

  struct Case {
    const char* name;
    std::function<void()> set_up;
    Json answer;  // null when the install fails
    const char* message;
    std::optional<std::string> portal = std::nullopt;  // the feed's own base when none
  };
  // The set_up functions run in the loop below, not while the table is built, so each offer
  // replaces the one before it. Sizes sit just past their bounds where that matters: the
  // unannounced package has 65536 + 1 = 65537 bytes, and the truncated one announces 100 bytes
  // more than it sends.
  const Case cases[] = {
      {"tampered package", [&] { offer("1.1.0", good, Reply{200, read_file(tampered)}); }, nullptr,
       "The update package signature is invalid."},
      {"other key", [&] { offer("1.1.0", sign(package_, "other")); }, nullptr,
       "The update package was signed with another key."},
      {"edited trusted comment", [&] { offer("1.1.0", with_trusted_comment(good, release_comment("9.9.9"))); }, nullptr,
       "The update signature's trusted comment is invalid."},
      {"signature of no release", [&] { offer("1.1.0", "bm90IGEgc2lnbmF0dXJl"); }, nullptr,
       "The update signature could not be read."},
      // A release signed as an older one is not installed under a newer name.
      {"signed as older", [&] { offer("1.0.1", sign(package_, "release", false, release_comment("0.9.0"))); }, nullptr,
       "The update package is signed for another version or platform."},
      {"signed for another platform",
       [&] { offer("1.1.0", sign(package_, "release", false, "QUORIN KVT 1.1.0 for windows-x86_64")); }, nullptr,
       "The update package is signed for another version or platform."},
      {"signed with the tool's own comment",
       [&] { offer("1.1.0", sign(package_, "release", false, "timestamp:1767225600\tfile:installer.sh")); }, nullptr,
       "The update package is signed for another version or platform."},
      {"plain http portal", [&] { offer("1.1.0", good); }, nullptr, "Updates require HTTPS", "http://127.0.0.1:1"},
      {"no portal", [&] { offer("1.1.0", good); }, nullptr, "Updates require HTTPS", ""},
      {"nothing offered", [&] { serve({{kFeedPath, {204, ""}}}); }, Json{{"installed", false}}, ""},
      {"equal version", [&] { offer("1.0.0", good); }, Json{{"installed", false}}, ""},
      {"older version", [&] { offer("0.9.0", good); }, Json{{"installed", false}}, ""},
      {"feed error", [&] { serve({{kFeedPath, {500, "down"}}}); }, nullptr, "Update check failed (HTTP 500)."},
      {"feed redirected", [&] { serve({{kFeedPath, {302, "", "text/plain", {}, false, {{"Location", "/elsewhere"}}}}}); },
       nullptr, "Update check failed (HTTP 302)."},
      {"feed not JSON", [&] { serve({{kFeedPath, {200, "<html>down</html>"}}}); }, nullptr, "Invalid release information"},
      {"feed version not a release", [&] { offer("soon", good); }, nullptr, "Invalid release information"},
      {"no package for this platform",
       [&] { serve({{kFeedPath, {200, R"({"version":"1.1.0","url":"","signature":""})"}}}); }, nullptr,
       "The update offers no package for linux-x86_64."},
      {"release document over its limit",
       [&] { serve({{kFeedPath, {200, release("1.1.0", good) + std::string(size_t{1} << 20, ' ')}}}); }, nullptr,
       "The release information is too large."},
      {"plain http package", [&] { offer("1.1.0", good, std::nullopt, "http://127.0.0.1:1/p"); }, nullptr,
       "Update artifacts require HTTPS"},
      {"file package", [&] { offer("1.1.0", good, std::nullopt, "file://" + package_.string()); }, nullptr,
       "Update artifacts require HTTPS"},
      {"missing package", [&] { offer("1.1.0", good, std::nullopt, base() + "/packages/missing"); }, nullptr,
       "Download request failed with status: 404"},
      {"redirected package", [&] { offer("1.1.0", good, Reply{302, "", "text/plain", {}, false, {{"Location", "/p"}}}); },
       nullptr, "Download request failed with status: 302"},
      // Refused on its announced length: read, it would stall at the gate instead.
      {"package announced over the limit",
       [&] { offer("1.1.0", good, with([](Reply& r) { r.announced_length = 2'000'000'000ULL; r.gate = "never"; })); },
       nullptr, "The update package is too large to download."},
      {"package over the limit unannounced",
       [&] { offer("1.1.0", good, Reply{200, std::string(kPackageLimit + 1, 'x'), "application/octet-stream", {}, false, {}, std::nullopt, true}); },
       nullptr, "The update package is too large to download."},
      {"truncated package", [&] { offer("1.1.0", good, with([&](Reply& r) { r.announced_length = script.size() + 100; })); },
       nullptr, "Unable to download the update. Check your connection and try again."},
      {"package hangs up", [&] { offer("1.1.0", good, with([](Reply& r) { r.hang_up = true; })); }, nullptr,
       "Unable to download the update. Check your connection and try again."},
      {"package stalls", [&] {
         // Ten bytes arrive and then no more, so the short window ends the case quickly; the loop
         // restores 60 s before the next case.
         stall_window_ = 300ms;
         offer("1.1.0", good, with([](Reply& r) { r.gate = "never"; r.gate_after = 10; }));
       },
       nullptr, "The update download stalled. Check your connection and try again."},
  };
  for (const Case& c : cases) {
    stall_window_ = 60s;
    c.set_up();
    auto answer = install(c.portal);
    if (c.answer.is_null()) {
      ASSERT_FALSE(answer.ok()) << c.name;
      EXPECT_EQ(answer.error(), c.message) << c.name;
    } else {
      ASSERT_TRUE(answer.ok()) << c.name << ": " << answer.error();
      EXPECT_EQ(*answer, c.answer) << c.name;
    }
    // Never reset between cases, so one wrongly reached last step also shows in all later ones.
    EXPECT_EQ(last_steps_, 0) << c.name;
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(packages_left().empty()) << c.name << " left " << packages_left().front();
  }
  // An installer runs on its own after its start, so a wrongly started one gets time to leave its
  // mark before the check.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(std::filesystem::exists(marker_)) << "an installer was started";
}

TEST_F(UpdateInstallTest, TheLastStepMayRefuseAndThenThePackageGoes) {
  offer("1.1.0", sign(package_, "release"));
  hold_ = true;
  auto answer = install();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), kHeldForTheTest);
  // One call shows that download and signature check had passed, so the package is removed because
  // of the hook's refusal alone.
  EXPECT_EQ(last_steps_, 1);
  EXPECT_TRUE(packages_left().empty());
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(std::filesystem::exists(marker_));
}

TEST_F(UpdateInstallTest, ATemporaryFolderThatDoesNotExistFailsTheInstallWithItsName) {
  offer("1.1.0", sign(package_, "release"));
  const std::filesystem::path missing = test_folder_ / "no-such-folder";
  const char* given = std::getenv("TMPDIR");
  // Copied, because the pointer from getenv may not outlive the setenv below.
  const std::string kept = given ? given : "";
  setenv("TMPDIR", missing.c_str(), 1);
  Result<Json> answer = install(std::nullopt, std::filesystem::path());
  // Restored before the assertions: a failing ASSERT returns at once and would leave later tests
  // with the missing folder. A variable that was not set is removed again rather than set to
  // empty.
  if (given) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Unable to use the temporary folder " + missing.string() + ": No such file or directory");
  EXPECT_EQ(last_steps_, 0);
}

TEST_F(UpdateInstallTest, ADownloadGoesToItsPrivateFileAsItArrivesAndCanBeCancelled) {
  const std::string script = read_file(package_);
  Reply held{200, script, "application/octet-stream"};
  held.gate = "cancel-test";
  // The server sends 16 bytes and then holds the rest, which keeps the download open while the
  // other thread looks at the file.
  held.gate_after = 16;
  offer("1.1.0", sign(package_, "release"), held);
  // install() blocks this thread until it ends, so the watching and cancelling need another one.
  std::thread owner([&] {
    // The bytes before the gate are in the private file before the download ends.
    bool arrived = eventually([&] {
      auto left = packages_left();
      // The order matters: left[0] is read only after the list is known to hold one folder, and
      // the size only after the file exists.
      return server().waiting_at("cancel-test") == 1 && left.size() == 1 &&
             std::filesystem::exists(left[0] / "quorin-kvt-installer") &&
             std::filesystem::file_size(left[0] / "quorin-kvt-installer") == 16;
    });
    EXPECT_TRUE(arrived) << "the first bytes never reached the private file";
    // Set even when the bytes never arrived, so that install() is still told to stop and the test
    // can finish.
    cancelled_ = true;
  });
  auto answer = install();
  // Joined before the assertions, because returning early with a joinable thread would terminate
  // the whole test program.
  owner.join();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "The update download was cancelled.");
  EXPECT_EQ(last_steps_, 0);
  EXPECT_TRUE(packages_left().empty());
}

}  // namespace
}  // namespace quorin::testing
