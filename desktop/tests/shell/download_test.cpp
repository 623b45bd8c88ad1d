// Links to the page's own bytes in a real WebKit web view: a link that names
// a download asks where to save it, by its own name, and writes exactly its
// bytes there; a cancelled choice writes nothing; a failed write is told; a
// link to data without a
// download name is never shown as a page, and a link to another site goes
// nowhere.

#include <gtest/gtest.h>

#include <deque>
#include <thread>

#include "base/encoding.h"
#include "commands/temp_folder.h"
#include "shell/app.h"
#include "shell/compressed_asset.h"
#include "support/files.h"
#include "support/xvfb.h"

namespace quorin {
namespace {

using testing::brotli;

constexpr const char* kSavedName = "Site photo (1) é.png";
constexpr const char* kCancelledName = "Quotation.pdf";
constexpr const char* kUnwritableName = "Warranty card.pdf";

// Every byte value, so that no decoding or text conversion goes unnoticed.
std::string every_byte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

std::string page(const std::string& saved_bytes) {
  return std::string(R"(<!doctype html><html><head><meta charset="utf-8"><script src="/probe.js"></script></head><body>)") +
         R"(<a id="plain" href="data:text/html;base64,PGgxPkVsc2V3aGVyZTwvaDE+">shown?</a>)" +
         R"(<a id="away" href="https://example.invalid/">away</a>)" + R"(<a id="saved" download=")" + kSavedName +
         R"(" href="data:image/png;base64,)" + to_base64(saved_bytes) + R"(">saved</a>)" +
         R"(<a id="cancelled" download=")" + kCancelledName +
         R"(" href="data:application/pdf;base64,JVBERi0xLjQK">cancelled</a>)" + R"(<a id="unwritable" download=")" +
         kUnwritableName + R"(" href="data:application/pdf;base64,JVBERi0xLjQK">unwritable</a></body></html>)";
}

// Each press waits for the shell before the next: a press in a frame whose
// previous navigation is still being decided would take its place.
constexpr const char* kProbe = R"JS(window.addEventListener("load", async () => {
  const ipc = (command) => window.__QUORIN_IPC__.invoke(command, {});
  const press = (id) => document.getElementById(id).click();
  press("plain");
  await ipc("download-ended");
  press("away");
  await ipc("decided");
  press("saved");
  await ipc("download-ended");
  press("cancelled");
  await ipc("download-ended");
  press("unwritable");
  await ipc("download-ended");
  await ipc("done");
});)JS";

struct Fixture {
  std::string index;
  std::string probe = brotli(kProbe);
  AssetTable table;
  explicit Fixture(const std::string& saved_bytes) : index(brotli(page(saved_bytes))) {
    table.files.emplace("/index.html", EmbeddedAsset{index, "text/html; charset=utf-8"});
    table.files.emplace("/probe.js", EmbeddedAsset{probe, "text/javascript"});
  }
};

TEST(Downloads, DataLinksSaveTheirBytesWhereTheUserChoosesAndGoNowhereElse) {
  ASSERT_TRUE(testing::ensure_display());
  const std::string bytes = every_byte();
  Fixture fixture(bytes);
  testing::TempFolder folder;
  const std::string chosen = folder.file("chosen.png");
  const std::string unwritable = folder.file("no such folder/Warranty card.pdf");

  std::vector<std::pair<std::string, std::string>> asked;  // window, suggested name
  std::vector<Result<std::optional<std::string>>> ended;
  std::deque<IpcResponder> waiting;  // the page's waits for a download's end
  size_t ends_waited = 0;
  int loads_started = 0;
  std::string done_from;

  ShellOptions options;
  options.assets = &fixture.table;
  options.content_policy = "default-src 'self'; script-src 'self'";
  std::shared_ptr<Application> shell;
  auto settle_waits = [&] {
    while (!waiting.empty() && ends_waited < ended.size()) {
      waiting.front().resolve(nullptr);
      waiting.pop_front();
      ++ends_waited;
    }
  };
  options.invoke = [&](const IpcCall& call, const IpcResponder& responder) {
    if (call.command == "decided") {
      responder.resolve(nullptr);
    } else if (call.command == "download-ended") {
      waiting.push_back(responder);
      settle_waits();
    } else if (call.command == "done") {
      done_from = call.page_url;
      responder.resolve(nullptr);
      shell->request_exit(0);
    } else {
      return false;
    }
    return true;
  };
  options.choose_download_path = [&](Application&, const std::string& label, const std::string& name,
                                     std::function<void(std::optional<std::string>)> choose) {
    asked.emplace_back(label, name);
    if (name == kSavedName) return choose(chosen);
    if (name == kUnwritableName) return choose(unwritable);
    choose(std::nullopt);
  };
  options.on_download_ended = [&](Application&, const std::string&, Result<std::optional<std::string>> result) {
    ended.push_back(std::move(result));
    settle_waits();
  };
  auto built = Application::build(std::move(options));
  ASSERT_TRUE(built.ok()) << built.error();
  shell = *built;

  WindowSpec spec;
  spec.label = "main";
  spec.page = "index.html";
  spec.title = "downloads";
  spec.bridge = true;
  spec.on_page_load = [&](Application&, const std::string&, PageLoad event) {
    if (event == PageLoad::Started) ++loads_started;
  };
  ASSERT_TRUE(shell->create_window(spec).ok());
  std::thread([shell] {
    std::this_thread::sleep_for(std::chrono::seconds(60));
    shell->request_exit(2);
  }).detach();
  ASSERT_EQ(shell->run(), 0) << "the page never finished its presses";

  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].first, "main");
  EXPECT_NE(asked[0].second, kSavedName);  // the unnamed link, dropped
  EXPECT_EQ(asked[1], std::make_pair(std::string("main"), std::string(kSavedName)));
  EXPECT_EQ(asked[2], std::make_pair(std::string("main"), std::string(kCancelledName)));
  EXPECT_EQ(asked[3], std::make_pair(std::string("main"), std::string(kUnwritableName)));
  ASSERT_EQ(ended.size(), 4u);
  for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(ended[i].ok()) << ended[i].error();
  EXPECT_EQ(ended[0].value(), std::nullopt);
  EXPECT_EQ(ended[1].value(), std::optional<std::string>(chosen));
  EXPECT_EQ(ended[2].value(), std::nullopt);
  ASSERT_FALSE(ended[3].ok()) << "a write into a missing folder was taken as saved";
  EXPECT_FALSE(ended[3].error().empty());
  EXPECT_EQ(testing::read_file(chosen), bytes);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path)) written.push_back(entry.path().string());
  EXPECT_EQ(written, std::vector<std::string>{chosen});
  EXPECT_EQ(loads_started, 1) << "a link took the window away from the interface";
  EXPECT_EQ(done_from, "quorin://localhost/index.html");
}

}  // namespace
}  // namespace quorin
