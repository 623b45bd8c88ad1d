// Where a web view may go: the interface; a pressed link to the page's own
// bytes becomes a download and is never shown; everything else is refused.

#include <gtest/gtest.h>

#include "shell/navigation.h"

namespace quorin {
namespace {

TEST(Navigation, OnlyTheInterfaceLoadsAndOnlyPressedDataLinksDownload) {
  struct Case {
    const char* uri;
    bool link_press;
    Navigation expected;
  };
  const Case cases[] = {
      {"quorin://localhost/index.html", false, Navigation::Load},
      {"quorin://localhost/", true, Navigation::Load},
      {"data:image/png;base64,iVBORw0KGgo=", true, Navigation::Download},
      {"data:text/html,<h1>Elsewhere</h1>", true, Navigation::Download},
      {"data:image/png;base64,iVBORw0KGgo=", false, Navigation::Refuse},  // a script's redirect, a frame, a form
      {"data:text/html,<script>alert(1)</script>", false, Navigation::Refuse},
      {"https://example.com/", true, Navigation::Refuse},
      {"file:///etc/passwd", true, Navigation::Refuse},
      {"blob:quorin://localhost/5d1c", true, Navigation::Refuse},
      {"quorin://localhost.example.com/", true, Navigation::Refuse},
      {"quorin://other/index.html", false, Navigation::Refuse},
      {"javascript:alert(1)", true, Navigation::Refuse},
      {"", true, Navigation::Refuse},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(decide_navigation(test.uri, test.link_press), test.expected) << test.uri << " " << test.link_press;
  }
}

TEST(Navigation, OnlyThePagesOwnBytesDownload) {
  for (const char* uri : {"data:application/pdf;base64,JVBERi0=", "data:,"}) EXPECT_TRUE(may_download(uri)) << uri;
  for (const char* uri : {"quorin://localhost/index.html", "https://example.com/file.pdf", "file:///home/owner/a.pdf"}) {
    EXPECT_FALSE(may_download(uri)) << uri;
  }
}

}  // namespace
}  // namespace quorin
