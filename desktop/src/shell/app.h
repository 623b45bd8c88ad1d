#pragma once
// The web-view application shell: GTK windows each holding one WebKit web
// view, found by label; the embedded interface served from the
// "quorin://localhost/" scheme with its content-security policy; the IPC
// bridge of the main window; the downloads its links name; tasks posted to the
// main thread; exit codes.
//
// Everything that touches a window runs on the main thread. post_to_main and
// request_exit may be called from any thread; a thread that may outlive the
// application (those of the blocking pool) holds main_thread_poster()
// instead, never the application.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/main_thread.h"
#include "shell/assets.h"
#include "shell/ipc.h"

namespace quorin {

class Application;

enum class PageLoad { Started, Finished };

struct WindowSpec {
  std::string label;
  std::string page;  // a path of the embedded interface, e.g. "index.html"
  std::string title;
  int width = 800;
  int height = 600;
  int min_width = 0;  // 0: no minimum
  int min_height = 0;
  bool resizable = true;
  bool decorations = true;
  bool visible = true;
  bool centered = true;
  bool bridge = false;  // inject window.__QUORIN_IPC__ into the top frame
  // The colour the window shows until its page paints, as CSS ("#252e3b");
  // empty: the theme's.
  std::string background;
  // A GtkWindow already on screen, made from this spec by new_window
  // (shell/toplevel.h), that the view goes into; none: a new window.
  void* opened_window = nullptr;
  std::optional<std::filesystem::path> data_folder;  // web-view profile; none: in memory
  // An open window whose web process this view joins (same profile only), so
  // the page starts in a process that is already running.
  std::string share_process_with;
  std::function<void(Application&, const std::string& label, PageLoad)> on_page_load;
  // The page waits until load_page() asks for it.
  bool page_waits = false;
};

struct ShellOptions {
  const AssetTable* assets = nullptr;
  std::string content_policy;  // sent with every HTML page
  CallAuthorizer authorize;
  InvokeHandler invoke;
  // Asked when the user closes a window: true lets it close.
  std::function<bool(Application&, const std::string& label)> on_close_requested;
  // Told after a window is gone.
  std::function<void(Application&, const std::string& label)> on_destroyed;
  std::string default_icon_path;  // an asset path; empty: no default icon
  // The folder of the library that takes large answers into the page's
  // process (page_answers.h); none, or no library there: they go as text.
  std::optional<std::filesystem::path> page_extensions_folder;
  // Asked where a download that the page of window `label` started is saved,
  // by the file name the page gave it. `choose` is to be called on the main
  // thread, once, with the path, or with none to drop the download; the
  // download waits until then. Without it every download is dropped. Only
  // the page's own bytes ("data:" links) are ever downloaded.
  std::function<void(Application&, const std::string& label, const std::string& suggested_name,
                     std::function<void(std::optional<std::string> path)> choose)>
      choose_download_path;
  // Told how a download that was asked about ended: the path it was written
  // to, none when none was chosen, or the failure's message.
  std::function<void(Application&, const std::string& label, Result<std::optional<std::string>> ended)>
      on_download_ended;
};

class Application : public std::enable_shared_from_this<Application> {
 public:
  // Fails when there is no display to open windows on.
  static Result<std::shared_ptr<Application>> build(ShellOptions options);
  ~Application();

  Status create_window(const WindowSpec& spec);
  bool has_window(const std::string& label) const;
  Status show(const std::string& label);
  Status focus(const std::string& label);
  Status close(const std::string& label);
  Status minimize(const std::string& label);
  Status toggle_maximize(const std::string& label);
  Status start_drag(const std::string& label);
  // Starts loading the page of `label` that waited; nothing when it has
  // already started.
  Status load_page(const std::string& label);
  // The GTK window of `label`, or null; for dialogs that need a parent.
  void* native_window(const std::string& label) const;

  // Lets a WebDriver session (WebKitWebDriver) drive the window `label`,
  // whose web-view data lives in `data_folder`; call it before that window is
  // created. The session is given that window's own web view, waiting up to
  // a few seconds for it to open. Only the automated test build calls this:
  // without it WebKit refuses every automation session.
  Status allow_automation(const std::string& label, const std::filesystem::path& data_folder);

  // Queues `task` on the main loop; false when the loop has ended. A task
  // still queued when the loop ends is dropped unrun: run() destroys it, on
  // the main thread, before it returns.
  bool post_to_main(std::function<void()> task);
  // Queues on the same main loop as post_to_main, holding that queue alone:
  // once the loop has ended it refuses, even after the application is gone,
  // and touches nothing of it.
  MainThreadPoster main_thread_poster() const;
  // Ends the event loop; run() then returns `code`.
  void request_exit(int code);
  int run();

  struct Impl;

 private:
  explicit Application(ShellOptions options);
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorin
