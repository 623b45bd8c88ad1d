// The portal configuration: which file wins, what makes a file invalid, the
// base address's trailing slashes, the maker's folder and the installation id.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "portal/portal_state.h"
#include "support/files.h"
#include "support/fresh_folder.h"

namespace quorin::testing {
namespace {

// Unknown members are ignored and missing ones become empty text, but a known member of the wrong
// type, null included, refuses the whole text. So does a repeated "base" at the top level, while a
// repeated name inside an ignored member does no harm. Spaces in a value are kept, and a byte that
// is not valid UTF-8 is refused.
TEST(PortalConfig, ReadsOnlyValidConfigurations) {
  struct Case {
    const char* text;
    bool valid;
    const char* base;
    const char* client;
  };
  const Case cases[] = {
      {R"({"base":"https://p.example","googleClientId":"id"})", true, "https://p.example", "id"},
      {R"({"base":"https://p.example"})", true, "https://p.example", ""},
      {R"({"other":1,"googleClientId":" spaced "})", true, "", " spaced "},
      {"{}", true, "", ""},
      {R"({"base":1})", false, "", ""},
      {R"({"base":null})", false, "", ""},
      {R"({"base":"a","base":"b"})", false, "", ""},
      {R"({"nested":{"x":1,"x":2},"base":"a"})", true, "a", ""},
      {R"(["base"])", false, "", ""},
      {"not json", false, "", ""},
      {"{\"base\":\"\xff\"}", false, "", ""},
  };
  for (const Case& c : cases) {
    Result<PortalConfig> config = deserialize_portal_config(c.text);
    ASSERT_EQ(config.ok(), c.valid) << c.text;
    // A refused text has no configuration to compare.
    if (!c.valid) continue;
    EXPECT_EQ(config->base, c.base) << c.text;
    EXPECT_EQ(config->google_client_id, c.client) << c.text;
  }
  EXPECT_NE(deserialize_portal_config(R"({"base":1})").error().find("struct PortalConfig"), std::string::npos);
}

class PortalStateTest : public ::testing::Test {
 protected:
  // The program folder is created here but the data folder is not, so a test can see whether
  // loading makes it. The data home points into the test's own folder, which keeps the user's real
  // one out of it.
  void SetUp() override {
    folder_ = fresh_folder();
    data_ = folder_ / "data";
    program_ = folder_ / "program";
    std::filesystem::create_directories(program_);
    setenv("XDG_DATA_HOME", (folder_ / "xdg").c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  PortalState load() { return load_portal_state(data_, program_, "1.0.0"); }

  std::filesystem::path folder_, data_, program_;
};

TEST_F(PortalStateTest, WithoutAFileTheBuiltInDefaultHolds) {
  PortalState state = load();
  // The expected base is taken from the built-in text itself, so this check holds when that
  // default changes.
  EXPECT_EQ(state.config.base, deserialize_portal_config(kDefaultPortalConfig)->base);
  EXPECT_EQ(state.app_version, "1.0.0");
  EXPECT_EQ(state.vendor_dir, folder_ / "xdg" / "Quorin" / "KVT");
  // Loading has created the folder, since the setup did not.
  EXPECT_TRUE(std::filesystem::is_directory(state.vendor_dir));
}

TEST_F(PortalStateTest, TheMakersFolderIsPrivateWhateverTheUmask) {
  // With a mask of zero nothing is taken away from the mode a folder is created with, so 0700 can
  // only come from the program itself. The old mask is put back before the checks so that it does
  // not affect later tests.
  const mode_t old_mask = ::umask(0);
  PortalState state = load();
  ::umask(old_mask);
  for (const std::filesystem::path& made : {state.vendor_dir, state.vendor_dir.parent_path()}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
    // Both levels are checked, because an open parent would let others rename or replace the
    // folder inside it.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
  }
}

// The file beside the program is tried first, and one that does not parse counts as absent. Both
// trailing slashes of the base are removed, not just one.
TEST_F(PortalStateTest, AnInvalidFileGivesWayToTheOneInDesktop) {
  write_file(program_ / "portal-config.json", "{broken");
  write_file(program_ / "desktop" / "portal-config.json", R"({"base":"https://desk.example//"})");
  PortalState state = load();
  EXPECT_EQ(state.config.base, "https://desk.example");
  EXPECT_EQ(state.config.google_client_id, "");
}

// Files are not merged. The first valid one supplies every value, so its empty base stays empty
// and is not filled from the second file or the default.
TEST_F(PortalStateTest, AValidFileReplacesTheDefaultWhole) {
  write_file(program_ / "portal-config.json", R"({"base":"","googleClientId":"x.apps.googleusercontent.com"})");
  write_file(program_ / "desktop" / "portal-config.json", R"({"base":"https://unused.example"})");
  PortalState state = load();
  EXPECT_EQ(state.config.base, "");
  EXPECT_EQ(state.config.google_client_id, "x.apps.googleusercontent.com");
}

// One bad member discards the file's good ones as well: the client id "ignored" must not get
// through, and with no second file the default applies.
TEST_F(PortalStateTest, ANumberBaseMakesTheFileInvalid) {
  write_file(program_ / "portal-config.json", R"({"base":42,"googleClientId":"ignored"})");
  PortalState state = load();
  EXPECT_EQ(state.config.google_client_id, "");
  EXPECT_EQ(state.config.base, "https://portal.quorinsolutions.com");
}

TEST_F(PortalStateTest, WithoutAUsableMakersFolderTheDataFolderServes) {
  // A regular file where the data home should be makes it impossible to create folders beneath it,
  // even for a user with full rights.
  write_file(folder_ / "not-a-folder", "file");
  setenv("XDG_DATA_HOME", (folder_ / "not-a-folder").c_str(), 1);
  PortalState state = load();
  EXPECT_EQ(state.vendor_dir, data_);
  // The fallback folder did not exist before, so loading must have created it.
  EXPECT_TRUE(std::filesystem::is_directory(data_));
}

// The second load starts from the same folders and must give the same id, because the device-owner
// record is tied to it and a changed id would make that record foreign.
TEST_F(PortalStateTest, TheInstallationIdIsStableAndNeverEmpty) {
  PortalState first = load();
  PortalState second = load();
  EXPECT_FALSE(first.installation_id.empty());
  EXPECT_EQ(first.installation_id, second.installation_id);
  EXPECT_EQ(first.installation_id.size(), 64u);
}

}  // namespace
}  // namespace quorin::testing
