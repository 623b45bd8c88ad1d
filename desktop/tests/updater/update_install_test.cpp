#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "feed_fixture.h"
#include "updater/update_install.h"

namespace quorin::testing {
namespace {

constexpr const char* kFeedPath = "/api/software/updates/kvt/stable/linux/x86_64/1.0.0";
constexpr const char* kPackagePath = "/packages/quorin-kvt-1.1.0-installer";

class UpdateInstallTest : public FeedTest {
 protected:
  void SetUp() override {
    FeedTest::SetUp();
    public_key_ = make_key_pair("release");
    make_key_pair("other");
    marker_ = test_folder_ / "installer-ran";
    package_ = test_folder_ / "installer.sh";
    // The mark appears whole, naming the started file.
    write_file(package_, "#!/bin/sh\necho \"$0\" > " + quoted(marker_.string() + ".part") + " && mv " +
                             quoted(marker_.string() + ".part") + " " + quoted(marker_.string()) + "\n");
  }

  // Serves a release of the version whose package is `served` (by default the
  // signed one) with the given signature.
  void offer(const std::string& version, const std::string& signature, const std::filesystem::path& served = {},
             const std::string& url = "") {
    Json release = {{"version", version},
                    {"notes", "Faster backups"},
                    {"pub_date", "2026-03-01T08:00:00Z"},
                    {"platforms",
                     {{"linux-x86_64", {{"url", url.empty() ? base() + kPackagePath : url}, {"signature", signature}}}}}};
    serve(Json{{kFeedPath, {{"status", 200}, {"body", release.dump()}}},
               {kPackagePath, {{"status", 200}, {"file", (served.empty() ? package_ : served).string()}}}});
  }

  Result<Json> install(const std::optional<std::string>& portal_base = std::nullopt) {
    ended_ = false;
    UpdateSettings settings{portal_base.value_or(base()), "1.0.0", public_key_};
    return install_update(settings, InstallHooks{HttpsTrust{ca_file()}, [this] { ended_ = true; }});
  }

  // The installer runs on its own; wait for its mark.
  bool installer_ran() {
    for (int i = 0; i < 100 && !std::filesystem::exists(marker_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::filesystem::exists(marker_);
  }

  std::string public_key_;
  std::filesystem::path marker_;
  std::filesystem::path package_;
  bool ended_ = false;
};

TEST_F(UpdateInstallTest, ASignedNewerReleaseIsStartedAndTheProgramEnds) {
  for (bool legacy : {false, true}) {
    std::filesystem::remove(marker_);
    offer("1.1.0", sign(package_, "release", legacy));
    auto answer = install();
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_TRUE(ended_);
    ASSERT_TRUE(installer_ran());
    std::filesystem::path started = read_file(marker_).substr(0, read_file(marker_).size() - 1);
    EXPECT_NE(started.parent_path(), package_.parent_path()) << "the verified copy is started, not the served file";
    EXPECT_EQ(std::filesystem::status(started.parent_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    std::filesystem::remove_all(started.parent_path());
  }
}

TEST_F(UpdateInstallTest, NothingStartsUnlessTheReleaseIsNewerAndProperlySigned) {
  std::filesystem::path tampered = test_folder_ / "tampered.sh";
  write_file(tampered, read_file(package_) + "echo extra\n");
  const std::string good = sign(package_, "release");
  const std::string commented = with_trusted_comment(good, "QUORIN KVT 9.9.9 for linux-x86_64");

  struct Case {
    const char* name;
    std::function<void()> set_up;
    std::optional<std::string> portal;  // the feed's own base when none
    Json answer;  // null when the install fails
    const char* message;
  };
  const Case cases[] = {
      {"bad signature", [&] { offer("1.1.0", good, tampered); }, std::nullopt, nullptr,
       "The update package signature is invalid."},
      {"other key", [&] { offer("1.1.0", sign(package_, "other")); }, std::nullopt, nullptr,
       "The update package was signed with another key."},
      {"tampered trusted comment", [&] { offer("1.1.0", commented); }, std::nullopt, nullptr,
       "The update signature's trusted comment is invalid."},
      {"plain http portal", [&] { offer("1.1.0", good); }, "http://127.0.0.1:1", nullptr, "Updates require HTTPS"},
      {"no portal", [&] { offer("1.1.0", good); }, "", nullptr, "Updates require HTTPS"},
      {"nothing offered", [&] { serve(Json{{kFeedPath, {{"status", 204}}}}); }, std::nullopt, Json{{"installed", false}}, ""},
      {"equal version", [&] { offer("1.0.0", good); }, std::nullopt, Json{{"installed", false}}, ""},
      {"older version", [&] { offer("0.9.0", good); }, std::nullopt, Json{{"installed", false}}, ""},
      {"plain http package", [&] { offer("1.1.0", good, {}, "http://127.0.0.1:1/p"); }, std::nullopt, nullptr,
       "Update artifacts require HTTPS"},
      {"missing package", [&] { offer("1.1.0", good, {}, base() + "/packages/missing"); }, std::nullopt, nullptr,
       "Download request failed with status: 404"},
      {"feed error", [&] { serve(Json{{kFeedPath, {{"status", 500}, {"body", "down"}}}}); }, std::nullopt, nullptr,
       "Update check failed (HTTP 500)."},
      {"redirected package",
       [&] {
         offer("1.1.0", good, {}, base() + "/packages/moved");
         Json routes = Json::parse(read_file(folder() / "routes.json"));
         routes["/packages/moved"] = {{"status", 302}, {"headers", {{"Location", kPackagePath}}}, {"body", ""}};
         serve(routes);
       },
       std::nullopt, nullptr, "Download request failed with status: 302"},
  };
  for (const Case& c : cases) {
    c.set_up();
    auto answer = install(c.portal);
    if (c.answer.is_null()) {
      ASSERT_FALSE(answer.ok()) << c.name;
      EXPECT_EQ(answer.error(), c.message) << c.name;
    } else {
      ASSERT_TRUE(answer.ok()) << c.name << ": " << answer.error();
      EXPECT_EQ(*answer, c.answer) << c.name;
    }
    EXPECT_FALSE(ended_) << c.name;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(marker_)) << "an installer was started";
}

}  // namespace
}  // namespace quorin::testing
