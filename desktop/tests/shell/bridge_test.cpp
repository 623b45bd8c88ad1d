// The bridge object in a real WebKit web view: calls reach the authorizer and
// the command table, answers and failures come back to the page's promises
// (coded refusals with their code and fields; large answers whole and in
// order, through the page's process library when it is there and as text when
// it is not, many at once without harm to the program), and the page policy
// blocks inline scripts.

#include <gtest/gtest.h>

#include <glib.h>

#include <thread>

#include "shell/app.h"
#include "shell/compressed_asset.h"
#include "support/xvfb.h"

namespace quorin {
namespace {

using testing::brotli;

// Runs one scripted page inside the real shell, once without the page library and once with it.
// The page's script makes its calls through the bridge, gathers what came back in one object and
// sends it as the arguments of a last call, "report". The handler keeps that object and asks the
// shell to exit with 0, which ends the run, and the test then compares the object with what it
// expects. A page that never reports is ended by a timer with code 2.
constexpr const char* kPage = R"(<!doctype html><html><head><meta charset="utf-8">
<script>window.inlineRan = true;</script><script src="/probe.js"></script></head><body></body></html>)";

// The Map hook goes in before the first call, so no hand-over is missed. A rejected call is stored
// with its message, and with code and fields only when the error has them, so the test can tell a
// plain failure from a coded one. The hand-over count is read after the "large" answer and before
// the twenty others start, so those cannot add to it. The twenty are started without waiting for
// their answers, and one small call is awaited after each start.
constexpr const char* kProbe = R"JS((async () => {
  const out = {};
  // A text the page's process library hands over is held by the bridge under its number.
  const set = Map.prototype.set;
  let handedOver = 0;
  Map.prototype.set = function (key, value) {
    if (typeof key === "number" && typeof value === "string" && value.length >= 1 << 20) handedOver += 1;
    return set.call(this, key, value);
  };
  const probe = async (name, command, args) => {
    try { out[name] = { value: await window.__QUORIN_IPC__.invoke(command, args) }; }
    catch (e) {
      out[name] = { error: e.message, isError: e instanceof Error };
      if ("code" in e) Object.assign(out[name], { code: e.code, fields: e.fields });
    }
  };
  await probe("echo", "echo", { list: [1, 2], text: "Kandy – é" });
  await probe("refused", "denied", {});
  await probe("failing", "failing", {});
  await probe("coded", "coded", {});
  await probe("unknown", "unknown", {});
  await probe("later", "later", {});
  await probe("text", "text", {});
  const large = await window.__QUORIN_IPC__.invoke("large", {});
  out.large = { count: large.length, first: large[0], last: large[large.length - 1],
                inOrder: large.every((text, index) => text === "Kandy – é 🚐 " + index), handedOver };
  // Twenty large answers on their way at once, between small ones; each comes whole.
  const body = "Galle – ü 🚐 ".repeat(60000);
  const several = [];
  for (let answer = 0; answer < 20; answer += 1) {
    const whole = ([number, text]) => number === answer && text === body;
    several.push(window.__QUORIN_IPC__.invoke("several", { answer }).then(whole));
    await window.__QUORIN_IPC__.invoke("echo", {});
  }
  out.several = (await Promise.all(several)).filter((whole) => whole).length;
  out.inline = typeof window.inlineRan;
  out.frozen = Object.isFrozen(window.__QUORIN_IPC__);
  await window.__QUORIN_IPC__.invoke("report", out);
})();)JS";

// The script's key has to match the address in kPage's script tag. The shell is given a pointer to
// this table, so the fixture has to outlive the run.
struct Fixture {
  std::string page = brotli(kPage);
  std::string probe = brotli(kProbe);
  AssetTable table;
  Fixture() {
    table.files.emplace("/index.html", EmbeddedAsset{page, "text/html; charset=utf-8"});
    table.files.emplace("/probe.js", EmbeddedAsset{probe, "text/javascript"});
  }
};

// Runs the shell until the page has reported, or for two minutes at most
// (then gives 2).
int run_until_reported(Application& shell) {
  // GLib takes a plain function pointer, so the callback can capture nothing and gets its state
  // through this struct. The struct lives in this call's frame, so the timer must be gone before
  // the function returns.
  struct Deadline {
    Application* shell;
    bool passed = false;
  } deadline{&shell};
  const guint source = g_timeout_add_seconds(
      120,
      [](gpointer data) {
        auto* deadline = static_cast<Deadline*>(data);
        deadline->passed = true;
        deadline->shell->request_exit(2);
        return G_SOURCE_REMOVE;
      },
      &deadline);
  const int code = shell.run();
  // A timer that fired has already removed itself by returning G_SOURCE_REMOVE, and GLib complains
  // when a source is removed twice. One that has not fired must go now, before its data leaves
  // scope.
  if (!deadline.passed) g_source_remove(source);
  return code;
}

// Without the library, and with it.
class Bridge : public ::testing::TestWithParam<bool> {};

TEST_P(Bridge, CallsRoundTripThroughAuthorizerAndCommandTable) {
  const bool with_page_library = GetParam();
  ASSERT_TRUE(testing::ensure_display());
  Fixture fixture;
  Json report;
  std::vector<IpcCall> calls;
  int finished_loads = 0;
  // An answer past the size whose script copy is made apart.
  std::string large = "[";
  for (int i = 0; i < 45000; ++i) large += (i ? "," : "") + Json("Kandy – é 🚐 " + std::to_string(i)).dump();
  large += "]";
  ASSERT_GE(large.size(), size_t{1} << 20);
  std::string body;
  for (int i = 0; i < 60000; ++i) body += "Galle – ü 🚐 ";
  // One piece is 18 bytes in UTF-8, so 60000 of them make 1,080,000 bytes, just over the 1,048,576
  // asked for here.
  ASSERT_GE(body.size(), size_t{1} << 20);
  // Writes a two-item array by hand: for answer 7 the text starts with [7," and then holds the
  // body. The bodies are all alike, so the number is what shows the page that each promise got its
  // own answer.
  auto several = [&body](const Json& answer) { return "[" + answer.dump() + ",\"" + body + "\"]"; };
  // Answers from a worker, as the program's commands do.
  auto from_worker = [](const IpcResponder& responder, std::string text) {
    // The thread owns its copies of the responder and the text, because the handler may have
    // returned before the answer is sent.
    std::thread([responder, text = std::move(text)] { responder.resolve_json_text(text); }).detach();
  };

  ShellOptions options;
  options.assets = &fixture.table;
  options.content_policy = "default-src 'self'; script-src 'self'";
  if (with_page_library) options.page_extensions_folder = QUORIN_PAGE_EXTENSIONS_DIR;
  options.authorize = [](const IpcCall& call) -> std::optional<std::string> {
    if (call.command == "denied") return "Command denied not allowed by ACL";
    return std::nullopt;
  };
  // Declared ahead of the handler, which captures it by reference. It stays empty until the build
  // succeeds and must be set before the run, since "report" exits through it.
  std::shared_ptr<Application> shell;
  options.invoke = [&](const IpcCall& call, const IpcResponder& responder) {
    calls.push_back(call);
    if (call.command == "echo") responder.resolve(call.args);
    else if (call.command == "failing") responder.reject("Enter A Valid Email Address.");
    else if (call.command == "coded")
      responder.answer(refuse(RefusalCode::conflict, "Another window changed Copies – é", {"keep", "folder"}));
    else if (call.command == "later") std::thread([responder] { responder.resolve(Json{{"from", "worker"}}); }).detach();
    else if (call.command == "text") responder.resolve_json_text(R"(["a.pdf",[37,80]])");
    else if (call.command == "large") from_worker(responder, large);
    else if (call.command == "several") from_worker(responder, several(call.args["answer"]));
    else if (call.command == "report") {
      report = call.args;
      responder.resolve(nullptr);
      shell->request_exit(0);
    } else return false;
    return true;
  };
  auto built = Application::build(std::move(options));
  ASSERT_TRUE(built.ok()) << built.error();
  shell = *built;

  WindowSpec spec;
  spec.label = "main";
  spec.page = "index.html";
  spec.title = "bridge";
  spec.visible = false;
  spec.bridge = true;
  spec.on_page_load = [&](Application& app, const std::string& label, PageLoad event) {
    if (event == PageLoad::Finished) {
      ++finished_loads;
      // The window is created hidden and shown only from here, once its page has loaded.
      EXPECT_TRUE(app.show(label).ok());
    }
  };
  ASSERT_TRUE(shell->create_window(spec).ok());
  // The same spec carries the same label, and a second window under a label in use must be
  // refused.
  EXPECT_FALSE(shell->create_window(spec).ok());
  // Only the "report" handler exits with 0. The test stops here otherwise, as the report would be
  // empty and each check below would fail for the same reason.
  ASSERT_EQ(run_until_reported(*shell), 0) << "the page never reported";

  EXPECT_EQ(report["echo"]["value"], (Json{{"list", {1, 2}}, {"text", "Kandy – é"}}));
  EXPECT_EQ(report["refused"]["error"], "Command denied not allowed by ACL");
  EXPECT_EQ(report["refused"]["isError"], true);
  EXPECT_EQ(report["failing"], (Json{{"error", "Enter A Valid Email Address."}, {"isError", true}}))
      << "a plain failure carries no code";
  EXPECT_EQ(report["coded"], (Json{{"error", "Another window changed Copies – é"},
                                   {"isError", true},
                                   {"code", "conflict"},
                                   {"fields", {"keep", "folder"}}}));
  // The handler returns false for this command and gives no text, so the refusal is worded by the
  // shell.
  EXPECT_EQ(report["unknown"]["error"], "Command unknown not found");
  EXPECT_EQ(report["later"]["value"], (Json{{"from", "worker"}}));
  EXPECT_EQ(report["text"]["value"], (Json{"a.pdf", {37, 80}}));
  EXPECT_EQ(report["large"], (Json{{"count", 45000},
                                   {"first", "Kandy – é 🚐 0"},
                                   {"last", "Kandy – é 🚐 44999"},
                                   {"inOrder", true},
                                   {"handedOver", with_page_library ? 1 : 0}}));
  EXPECT_EQ(report["several"], 20);
  // Had the page's inline script run, this would read "boolean". The policy allows scripts from
  // the page's own origin only, so the variable is never set.
  EXPECT_EQ(report["inline"], "undefined");
  EXPECT_EQ(report["frozen"], true);
  EXPECT_EQ(finished_loads, 1);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().window_label, "main");
  EXPECT_EQ(calls.front().page_url, "quorin://localhost/index.html");
  // The handler records each call it gets, so a refused command in this list would mean the
  // authorizer was asked too late or ignored.
  for (const auto& call : calls) EXPECT_NE(call.command, "denied");
}

INSTANTIATE_TEST_SUITE_P(PageLibrary, Bridge, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "With" : "Without"; });

}  // namespace
}  // namespace quorin
