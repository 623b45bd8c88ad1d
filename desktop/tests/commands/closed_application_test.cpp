// After the event loop has ended and the application is gone, a thread of
// the pool still at work reaches nothing of it: a bridge call's late answer
// goes nowhere, and a dialog asked for is refused with the loop's end.

#include <gtest/gtest.h>

#include <glib.h>

#include <memory>
#include <optional>
#include <thread>

#include "main/command_table.h"
#include "shell/app.h"
#include "shell/compressed_asset.h"
#include "support/xvfb.h"

namespace quorin {
namespace {

constexpr int kGaveUp = 2;
constexpr const char* kPage = R"(<!doctype html><html><head><meta charset="utf-8">
<script src="/call.js"></script></head><body></body></html>)";
constexpr const char* kCall = R"JS(window.__QUORIN_IPC__.invoke("held", {}).catch(() => {});)JS";

TEST(ClosedApplication, PoolThreadsReachNothingOfIt) {
  ASSERT_TRUE(testing::ensure_display());
  const std::string page = testing::brotli(kPage);
  const std::string call = testing::brotli(kCall);
  AssetTable assets;
  assets.files.emplace("/index.html", EmbeddedAsset{page, "text/html; charset=utf-8"});
  assets.files.emplace("/call.js", EmbeddedAsset{call, "text/javascript"});

  // The page's call is held unanswered, as one on the pool would be, and the
  // loop ends.
  std::optional<IpcResponder> held;
  std::weak_ptr<Application> weak;
  ShellOptions options;
  options.assets = &assets;
  options.content_policy = "default-src 'self'; script-src 'self'";
  options.invoke = [&](const IpcCall& call, const IpcResponder& responder) {
    if (call.command != "held") return false;
    held = responder;
    if (auto shell = weak.lock()) shell->request_exit(0);
    return true;
  };
  auto built = Application::build(std::move(options));
  ASSERT_TRUE(built.ok()) << built.error();
  std::shared_ptr<Application> app = std::move(*built);
  weak = app;
  auto services = std::make_shared<CommandServices>();
  use_program_services(*services, app);

  WindowSpec spec;
  spec.label = "main";
  spec.page = "index.html";
  spec.title = "main";
  spec.bridge = true;
  ASSERT_TRUE(app->create_window(spec).ok());
  const guint deadline = g_timeout_add_seconds(
      120,
      [](gpointer data) {
        if (auto shell = static_cast<std::weak_ptr<Application>*>(data)->lock()) shell->request_exit(kGaveUp);
        return G_SOURCE_REMOVE;
      },
      &weak);
  ASSERT_EQ(app->run(), 0) << "the page's call never came";
  g_source_remove(deadline);
  ASSERT_TRUE(held.has_value());

  app.reset();
  ASSERT_TRUE(weak.expired()) << "the application outlived its last handle";
  DialogAnswer dialog = fail("not asked");
  std::thread([&] {
    held->resolve(Json{{"late", true}});
    dialog = services->dialogs.choose_save_path(SaveDialogSpec{"Save QUORIN PDF", "QTN-0007.pdf", "", "pdf"});
  }).join();
  ASSERT_FALSE(dialog.ok());
  EXPECT_EQ(dialog.error(), "The dialog could not be shown: the event loop has ended");
}

}  // namespace
}  // namespace quorin
