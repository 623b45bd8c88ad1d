// A machine draws without OpenGL only when it has no render node, what the
// environment already says about drawing is kept, and the programs this one
// starts are given what it was given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/child_environment.h"
#include "shell/software_drawing.h"
#include "support/fresh_folder.h"

namespace quorin::testing {
namespace {

TEST(SoftwareDrawingTest, ARenderNodeMeansAGraphicsProcessor) {
  struct Case {
    const char* name;
    std::vector<std::string> devices;
    bool render_node;
  };
  const Case cases[] = {
      {"no devices", {}, false},
      {"a display card alone", {"card0"}, false},
      {"a render node", {"card0", "renderD128"}, true},
      {"a second render node only", {"renderD129"}, true},
      {"a name that only contains render", {"by-path-renderD"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = fresh_folder();
    for (const std::string& device : c.devices) std::ofstream(folder / device).put('\n');
    EXPECT_EQ(has_render_node(folder), c.render_node);
  }
  EXPECT_FALSE(has_render_node(fresh_folder() / "missing"));
}

TEST(SoftwareDrawingTest, WithoutARenderNodeKeepsWhatTheEnvironmentSays) {
  const auto folder = fresh_folder();
  const char* const variables[] = {"GDK_GL", "WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_WEB_RENDER_DEVICE_FILE"};
  // As the program starts: what earlier tests of this process set is gone.
  for (const char* name : variables) {
    unsetenv(name);
    unsetenv((std::string("QUORIN_GIVEN_") + name).c_str());
  }
  setenv("GDK_GL", "always", 1);

  EXPECT_TRUE(use_software_drawing(folder));
  EXPECT_STREQ(std::getenv("GDK_GL"), "always");
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "1");
  EXPECT_STREQ(std::getenv("WEBKIT_WEB_RENDER_DEVICE_FILE"), "/dev/null");
  // The programs this one starts (the browser) draw as they would have.
  const std::vector<std::string> given = child_environment();
  EXPECT_THAT(given, ::testing::Contains("GDK_GL=always"));
  EXPECT_THAT(given, ::testing::Not(::testing::Contains(::testing::StartsWith("WEBKIT_DISABLE_DMABUF_RENDERER="))));
  EXPECT_THAT(given, ::testing::Not(::testing::Contains(::testing::StartsWith("WEBKIT_WEB_RENDER_DEVICE_FILE="))));

  for (const char* name : variables) {
    unsetenv(name);
    unsetenv((std::string("QUORIN_GIVEN_") + name).c_str());
  }
  std::ofstream(folder / "renderD128").put('\n');
  EXPECT_FALSE(use_software_drawing(folder));
  EXPECT_EQ(std::getenv("GDK_GL"), nullptr);
  EXPECT_EQ(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), nullptr);
}

}  // namespace
}  // namespace quorin::testing
