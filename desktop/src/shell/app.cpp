/*
 * Runs GTK windows that each hold one WebKit view and keeps them in a map by label. A window is
 * built in order: data folder, GTK window, script bridge, web context, view, signals, map entry,
 * and only then its page. Signal handlers carry a label and look the entry up again, so a window
 * that has gone is simply not found. Script calls pass the authorizer and then the invoke handler,
 * and their answers return through the same task queue other threads post to. The queue is held
 * apart from the application and refuses tasks once run() has left the loop.
 */
#include "shell/app.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
// Xlib's own name for a request's outcome, which this file uses for ours.
#undef Status
#endif
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "shell/bridge_script.h"
#include "shell/content_policy.h"
#include "shell/downloads.h"
#include "shell/ipc_message.h"
#include "shell/large_blocks.h"
#include "shell/navigation.h"
#include "shell/script_reply.h"
#include "shell/software_drawing.h"
#include "shell/toplevel.h"

namespace quorin {
namespace {

constexpr const char* kScheme = "quorin";
// The detail "::ipc" of the signal that create_window connects repeats this name; a change here
// needs the same change there, or the page's messages reach no handler.
constexpr const char* kIpcHandler = "ipc";
// How long an automation session waits for the window it drives to open
// (the main window follows the splash; a busy machine slows it most).
constexpr auto kAutomationWindowWait = std::chrono::seconds(60);

// The pointers are borrowed: the toolkit owns the window and the window owns its view. on_destroy
// erases the entry, so neither pointer may be kept beyond a return to the event loop without
// another lookup.
struct WindowEntry {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WindowSpec spec;
  // True from creation until load_page starts the page, which makes a second load_page do nothing.
  bool page_waiting = false;
};

// The tasks posted to the main loop that have not run yet, in order. The
// loop's idle callbacks each run the first; those the loop never reached are
// dropped when it ends.
struct PostedTasks {
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  // Set once, by run(), under the mutex, together with emptying the queue.
  bool loop_ended = false;
};

// Queues `task` for the main loop, unless the loop has ended.
bool post_task(const std::shared_ptr<PostedTasks>& posted, std::function<void()> task) {
  {
    std::lock_guard lock(posted->mutex);
    // Checked under the same lock that run() takes to end the queue, so a task is either refused
    // here or seen by run(), never left behind unnoticed.
    if (posted->loop_ended) return false;
    posted->queue.push_back(std::move(task));
  }
  // One idle source is added for each task, but a source does not know its own task: it takes
  // whichever is first, which keeps the order of posting. Each source holds its own reference to
  // the queue, so the queue outlives the application if a source does.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        PostedTasks& posted = **static_cast<std::shared_ptr<PostedTasks>*>(data);
        std::function<void()> task;
        {
          std::lock_guard lock(posted.mutex);
          // Happens when run() has dropped the queue while this source was still pending.
          if (posted.queue.empty()) return G_SOURCE_REMOVE;
          task = std::move(posted.queue.front());
          posted.queue.pop_front();
        }
        // Run with the lock released, since a task may post another task and the mutex cannot be
        // locked twice by one thread.
        task();
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<PostedTasks>(posted),
      [](gpointer data) { delete static_cast<std::shared_ptr<PostedTasks>*>(data); });
  return true;
}

// Signal user data: which window a web view belongs to.
struct ViewLink {
  Application::Impl* impl;
  // A label rather than a pointer to the entry, because the entry can be erased while the signal
  // is still connected.
  std::string label;
};

}  // namespace

// The state behind Application. Contexts, signals and download hooks hold its bare address, so it
// must stay at one place for as long as they can fire. Apart from the posted queue and the exit
// code, it belongs to the main thread.
struct Application::Impl {
  Application* self = nullptr;
  ShellOptions options;
  std::map<std::string, WindowEntry> windows;
  std::map<std::string, WebKitWebContext*> contexts;  // by data folder; "" for in-memory
  // Borrowed from `contexts`; while it is null no view is marked as automated.
  WebKitWebContext* automation_context = nullptr;  // set only by allow_automation
  std::string automation_label;
  std::shared_ptr<PostedTasks> posted = std::make_shared<PostedTasks>();
  // Atomic because request_exit may store it from any thread while the main thread is in the loop.
  std::atomic<int> exit_code{0};
  bool software_drawing = false;
  DownloadHandling downloads;

  WebKitWebContext* context_for(const std::optional<std::filesystem::path>& folder);
  WindowEntry* find(const std::string& label);
  const std::string* label_of(WebKitWebView* view) const;
};

namespace {

// Answers a request for the application's own scheme from the asset table. An address that does
// not parse, a host other than "localhost", a missing table and an unknown path all end in the
// same "Not found" error.
void serve_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* impl = static_cast<Application::Impl*>(data);
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
  bool local = uri && g_strcmp0(g_uri_get_host(uri), "localhost") == 0;
  // Copied, because the path belongs to `uri`, which is released on the next line.
  std::string path = uri ? g_uri_get_path(uri) : "";
  if (uri) g_uri_unref(uri);
  if (path.empty()) path = "/";
  if (path == "/") path = "/index.html";

  std::optional<ServedAsset> asset;
  if (local && impl->options.assets) asset = serve_asset(*impl->options.assets, path);
  if (!asset) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }

  // The bytes are copied here, so the stream does not depend on `asset`, which ends with this
  // function while WebKit may still be reading.
  GBytes* bytes = g_bytes_new(asset->bytes.data(), asset->bytes.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(asset->bytes.size()));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, asset->mime_type.c_str());
  if (asset->mime_type.starts_with("text/html")) {
    // Once headers are set WebKit takes the type from them, so it goes in too.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", asset->mime_type.c_str());
    // Worked out from the path of the asset that was found, not the path requested, so that the
    // policy matches the page really sent.
    std::string policy = page_content_policy(impl->options.content_policy, *impl->options.assets, asset->path);
    soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
  }
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Handles one message from the page's script. TRUE tells WebKit that the reply is taken care of,
// even when the answer comes much later; the reference taken on the reply below keeps it alive
// until then.
gboolean on_ipc_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* link = static_cast<ViewLink*>(data);
  Application::Impl* impl = link->impl;
  WindowEntry* entry = impl->find(link->label);

  IpcCall call;
  call.window_label = link->label;
  if (entry) {
    const char* uri = webkit_web_view_get_uri(entry->view);
    // Stays empty when the window has gone or its view has no address yet, so the authorizer must
    // be ready for an empty address.
    call.page_url = uri ? uri : "";
  }

  ScriptReply to{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))),
                 entry ? WEBKIT_WEB_VIEW(g_object_ref(entry->view)) : nullptr};
  // Every answer reaches the page as JSON text, or as a failure's message,
  // on the main thread. The answer may come from a thread of the pool after
  // the loop has ended and the application is gone: it then goes nowhere,
  // and the references stay held, since letting go of the last one there
  // would finalise the reply or the web view away from the main thread.
  auto deliver = [post = impl->self->main_thread_poster(), to](Result<std::string> answer) {
    (void)post([to, answer = std::move(answer)]() mutable { answer_script_message(to, std::move(answer)); });
  };
  // Gives a command two ways to answer: a result still to be written as JSON, or text that is JSON
  // already and is passed on without being written again. Both end in `deliver`, so the thread
  // that answers does not matter.
  IpcResponder responder(
      [deliver](Result<Json> result) {
        if (result.ok()) {
          deliver(write_json(result.value()));
        } else {
          deliver(result.failure());
        }
      },
      [deliver](std::string json_text) { deliver(std::move(json_text)); });

  // A message that is not a string is read as empty text, and so takes the same path as any other
  // text the parser is given.
  char* text = jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr;
  auto parsed = read_ipc_message(text ? text : "");
  g_free(text);
  if (!parsed.ok()) {
    responder.reject(parsed.error());
    return TRUE;
  }
  call.command = std::move(parsed->command);
  call.args = std::move(parsed->args);
  call.bytes = std::move(parsed->bytes);

  // The authorizer comes before the command is run, and a refusal ends the call with its message
  // as the answer.
  if (impl->options.authorize) {
    if (auto refusal = impl->options.authorize(call)) {
      responder.reject(*refusal);
      return TRUE;
    }
  }
  // False from the invoke handler means that it knows no such command and has not answered, so the
  // answer is given here. A handler that returns true owes the page an answer through the
  // responder.
  if (!impl->options.invoke || !impl->options.invoke(call, responder)) {
    responder.reject(command_not_found_message(call.command));
  }
  return TRUE;
}

// TRUE means the decision was made here; FALSE leaves it to WebKit, which then goes ahead.
// Requests for a new window are dropped whatever their address, and decisions about responses fall
// through to WebKit.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A script's click on a link is a link click too, but no press of the user's.
    bool link_press = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
                      webkit_navigation_action_is_user_gesture(action);
    // An action without an address is refused without asking decide_navigation.
    switch (uri ? decide_navigation(uri, link_press) : Navigation::Refuse) {
      case Navigation::Load:
        return FALSE;
      case Navigation::Download:
        // The download keeps the name the link gives it.
        webkit_policy_decision_download(decision);
        return TRUE;
      case Navigation::Refuse:
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
  }
  return FALSE;
}

// WebKit also reports redirects and commits through this signal; those pass without a call.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* link = static_cast<ViewLink*>(data);
  WindowEntry* entry = link->impl->find(link->label);
  if (!entry || !entry->spec.on_page_load) return;
  if (event == WEBKIT_LOAD_STARTED) entry->spec.on_page_load(*link->impl->self, link->label, PageLoad::Started);
  if (event == WEBKIT_LOAD_FINISHED) entry->spec.on_page_load(*link->impl->self, link->label, PageLoad::Finished);
}

// GTK reads the result the other way round: TRUE keeps the window, and FALSE lets it be destroyed,
// which leads on to on_destroy. Without a handler the window closes.
gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
  auto* link = static_cast<ViewLink*>(data);
  auto& handler = link->impl->options.on_close_requested;
  bool allow = !handler || handler(*link->impl->self, link->label);
  return allow ? FALSE : TRUE;
}

void on_destroy(GtkWidget*, gpointer data) {
  auto* link = static_cast<ViewLink*>(data);
  Application::Impl* impl = link->impl;
  std::string label = link->label;
  // Erased before the callback runs, so that the callback finds the label free: has_window is
  // false and a new window may take the same label.
  impl->windows.erase(label);
  if (impl->options.on_destroyed) impl->options.on_destroyed(*impl->self, label);
}

// WebKit wants the view as the return value, so the wait has to happen in here, by running the
// event loop until create_window has stored the entry. Other handlers and posted tasks therefore
// run inside this call. When the deadline passes first, the result is null.
WebKitWebView* on_automation_web_view(WebKitAutomationSession*, gpointer data) {
  auto* impl = static_cast<Application::Impl*>(data);
  auto deadline = std::chrono::steady_clock::now() + kAutomationWindowWait;
  // Wakes the loop below now and then, so that the deadline holds when
  // nothing else happens.
  guint tick = g_timeout_add(100, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!impl->find(impl->automation_label) && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(tick);
  WindowEntry* entry = impl->find(impl->automation_label);
  return entry ? entry->view : nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_web_view), data);
}

// Runs when a signal's closure is finalised, so each ViewLink lives exactly as long as the
// connection it was made for.
void free_link(gpointer data, GClosure*) { delete static_cast<ViewLink*>(data); }

// The window system is handed the icon in the sizes it shows; handing it one
// large image makes every window scale that image while it opens.
GList* icon_sizes(GdkPixbuf* pixbuf) {
  constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int largest = std::max(width, height);
  GList* icons = nullptr;
  for (int size : kSizes) {
    // An icon is never enlarged: a 40-pixel image gives the sizes 16, 24 and 32 only.
    if (size > largest) break;
    // The longer side becomes `size` and the other follows in proportion: 512 by 256 at size 16
    // gives 16 by 8. The floor of 1 is for very thin images, such as 1024 by 2, where 2 * 16 /
    // 1024 is 0 and a pixbuf cannot have an empty side.
    icons = g_list_append(icons, gdk_pixbuf_scale_simple(pixbuf, std::max(1, width * size / largest),
                                                         std::max(1, height * size / largest), GDK_INTERP_TILES));
  }
  // An image smaller than 16 pixels is used as it is. The extra reference is needed because the
  // caller releases every item of the list.
  if (!icons) icons = g_list_append(icons, g_object_ref(pixbuf));
  return icons;
}

void set_default_icon(const AssetTable* assets, const std::string& path) {
  if (!assets || path.empty()) return;
  auto icon = serve_asset(*assets, path);
  // The lookup may answer with an asset of another path; only the one asked for is taken as the
  // icon.
  if (!icon || icon->path != path) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(icon->bytes.data()), icon->bytes.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    // The pixbuf belongs to the loader, so it is used up before the loader is released at the end.
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) {
      GList* icons = icon_sizes(pixbuf);
      gtk_window_set_default_icon_list(icons);
      // The windows already open take it as well.
      GList* open = gtk_window_list_toplevels();
      for (GList* item = open; item; item = item->next) gtk_window_set_icon_list(GTK_WINDOW(item->data), icons);
      // Only the list is freed, since the windows in it are borrowed; the icons' list below is
      // freed with its items, the windows having taken references of their own.
      g_list_free(open);
      g_list_free_full(icons, g_object_unref);
    }
  }
  g_object_unref(loader);
}

}  // namespace

// Returns the one context of a data folder, making it at first use. Windows with the same folder
// so share a profile, and create_window can compare contexts by address to tell whether two views
// may share a process.
WebKitWebContext* Application::Impl::context_for(const std::optional<std::filesystem::path>& folder) {
  std::string key = folder ? folder->string() : "";
  if (auto found = contexts.find(key); found != contexts.end()) return found->second;
  WebKitWebsiteDataManager* manager =
      folder ? webkit_website_data_manager_new("base-data-directory", key.c_str(), "base-cache-directory",
                                               (key + "/cache").c_str(), nullptr)
             : webkit_website_data_manager_new_ephemeral();
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  // Has to be set before the context starts a web process, which is when the folder is read; no
  // view exists in the context at this point.
  if (options.page_extensions_folder) {
    webkit_web_context_set_web_extensions_directory(context, options.page_extensions_folder->c_str());
  }
  webkit_web_context_register_uri_scheme(context, kScheme, serve_scheme_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  handle_downloads(context, &downloads);
  contexts[key] = context;
  return context;
}

// The pointer stays good while other windows come and go, since map nodes do not move, but ends
// with its own window.
WindowEntry* Application::Impl::find(const std::string& label) {
  auto found = windows.find(label);
  return found == windows.end() ? nullptr : &found->second;
}

// Points at the key inside the map, so it must be copied if it is to outlive the window. Null when
// the view belongs to no open window, including one still being built.
const std::string* Application::Impl::label_of(WebKitWebView* view) const {
  for (const auto& [label, entry] : windows) {
    if (entry.view == view) return &label;
  }
  return nullptr;
}

// The download hooks are set here, before context_for can hand their address to a context. They
// capture the Impl, which sits on the heap and does not move; a hook whose option was not given
// stays empty.
Application::Application(ShellOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->self = this;
  impl_->options = std::move(options);
  Impl* impl = impl_.get();
  impl->downloads.window_of = [impl](WebKitWebView* view) { return impl->label_of(view); };
  if (impl->options.choose_download_path) {
    impl->downloads.choose_path = [impl](const std::string& label, const std::string& name,
                                         std::function<void(std::optional<std::string>)> choose) {
      impl->options.choose_download_path(*impl->self, label, name, std::move(choose));
    };
  }
  if (impl->options.on_download_ended) {
    impl->downloads.ended = [impl](const std::string& label, Result<std::optional<std::string>> ended) {
      impl->options.on_download_ended(*impl->self, label, std::move(ended));
    };
  }
}

// Defined here because deleting the Impl needs its full type, which the header only declares.
Application::~Application() = default;

Result<std::shared_ptr<Application>> Application::build(ShellOptions options) {
  return_large_blocks_when_freed();
  const bool software_drawing = use_software_drawing();
  // Unlike gtk_init, this check returns when no display can be opened, so the caller gets a
  // failure instead of the process ending.
  if (!gtk_init_check(nullptr, nullptr)) return fail("Unable to open a display for the application windows");
  let_pass_x_errors_of_gone_windows();
  // Made with `new` because the constructor is private and std::make_shared could not reach it.
  auto app = std::shared_ptr<Application>(new Application(std::move(options)));
  app->impl_->software_drawing = software_drawing;
  return app;
}

namespace {
Failure no_window(const std::string& label) { return fail("No window labelled " + label); }
}  // namespace

// Builds the window and stores its entry last, so a failure on the way leaves no entry behind.
// Must run on the main thread.
Status Application::create_window(const WindowSpec& spec) {
  if (impl_->find(spec.label)) return fail("A window labelled " + spec.label + " already exists");
  // Done before any widget exists, so that a failure here has nothing to undo.
  if (spec.data_folder) {
    std::error_code error;
    std::filesystem::create_directories(*spec.data_folder, error);
    if (error) return fail("Unable to create the web view data folder " + spec.data_folder->string() + ": " + error.message());
  }

  GtkWidget* window = spec.opened_window ? GTK_WIDGET(spec.opened_window) : new_window(spec);
  // A window that opens at once is put on screen before its web view is
  // built, since building the view and starting its page takes a while.
  // While a driven program starts, the wait for that first paint would run
  // the event loop, and with it a driver's request for the window it drives,
  // which is made only later: the window is shown without waiting.
  if (spec.visible && !spec.opened_window) {
    if (impl_->automation_context) {
      gtk_widget_show(window);
    } else {
      show_now(window);
    }
  }
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  auto* link_ipc = new ViewLink{impl_.get(), spec.label};
  if (spec.bridge) {
    if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, kIpcHandler, nullptr)) {
      g_object_unref(content);
      // No signal owns the link yet, so it is deleted by hand; after the connection below, the
      // closure does that. A window that was passed in stays with its owner and is not destroyed.
      delete link_ipc;
      if (!spec.opened_window) gtk_widget_destroy(window);
      return fail("Unable to register the IPC bridge");
    }
    WebKitUserScript* script =
        webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
  g_signal_connect_data(content, "script-message-with-reply-received::ipc", G_CALLBACK(on_ipc_message), link_ipc,
                        free_link, GConnectFlags(0));

  WebKitWebContext* web_context = impl_->context_for(spec.data_folder);
  // Both must match: another window in the automation context stays an ordinary one. Before
  // allow_automation the stored context is null, so this is false.
  gboolean automated = web_context == impl_->automation_context && spec.label == impl_->automation_label;
  WindowEntry* related = spec.share_process_with.empty() ? nullptr : impl_->find(spec.share_process_with);
  // A view driven by automation starts in a process of its own.
  if (related && (automated || webkit_web_view_get_context(related->view) != web_context)) related = nullptr;
  // Built through g_object_new because these properties can be given only at construction.
  auto* view = related ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related->view,
                                                      "user-content-manager", content, "is-controlled-by-automation",
                                                      automated, nullptr))
                       : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                      "user-content-manager", content, "is-controlled-by-automation",
                                                      automated, nullptr));
  g_object_unref(content);
  // An empty colour, or one that does not parse, leaves the view's own background.
  if (GdkRGBA colour; !spec.background.empty() && gdk_rgba_parse(&colour, spec.background.c_str())) {
    webkit_web_view_set_background_color(view, &colour);
  }
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  if (impl_->software_drawing) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show(GTK_WIDGET(view));

  auto connect = [&](gpointer instance, const char* signal, GCallback callback) {
    // Each connection gets a link of its own; a shared one would be deleted once per signal.
    g_signal_connect_data(instance, signal, callback, new ViewLink{impl_.get(), spec.label}, free_link, GConnectFlags(0));
  };
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  connect(view, "load-changed", G_CALLBACK(on_load_changed));
  connect(window, "delete-event", G_CALLBACK(on_delete_event));
  connect(window, "destroy", G_CALLBACK(on_destroy));

  // Stored before the page is loaded, since load_page and on_load_changed both find the window
  // through this map. An automation session waiting in on_automation_web_view is satisfied from
  // here on.
  impl_->windows[spec.label] = WindowEntry{window, view, spec, true};
  return spec.page_waits ? Status{} : load_page(spec.label);
}

Status Application::load_page(const std::string& label) {
  WindowEntry* entry = impl_->find(label);
  if (!entry) return no_window(label);
  if (!entry->page_waiting) return {};
  // Cleared before the load begins, so a repeated call succeeds without loading the page again.
  entry->page_waiting = false;
  std::string address = std::string(kPageOrigin) + entry->spec.page;
  webkit_web_view_load_uri(entry->view, address.c_str());
  return {};
}

bool Application::has_window(const std::string& label) const { return impl_->find(label) != nullptr; }

Status Application::show(const std::string& label) {
  WindowEntry* entry = impl_->find(label);
  if (!entry) return no_window(label);
  gtk_widget_show(entry->window);
  return {};
}

Status Application::focus(const std::string& label) {
  WindowEntry* entry = impl_->find(label);
  if (!entry) return no_window(label);
  // Raises the window first, then gives the keyboard to the view, so that typing goes to the page.
  gtk_window_present(GTK_WINDOW(entry->window));
  gtk_widget_grab_focus(GTK_WIDGET(entry->view));
  return {};
}

Status Application::close(const std::string& label) {
  WindowEntry* entry = impl_->find(label);
  if (!entry) return no_window(label);
  // Takes the same way as the user's close: the request goes through on_delete_event, where it may
  // be turned down. It is also only queued, so success does not mean that the window has gone.
  gtk_window_close(GTK_WINDOW(entry->window));
  return {};
}

Status Application::minimize(const std::string& label) {
  WindowEntry* entry = impl_->find(label);
  if (!entry) return no_window(label);
  gtk_window_iconify(GTK_WINDOW(entry->window));
  return {};
}

Status Application::toggle_maximize(const std::string& label) {
  WindowEntry* entry = impl_->find(label);
  if (!entry) return no_window(label);
  // Asked of GTK each time rather than remembered, so a window maximised by other means is still
  // toggled the right way.
  if (gtk_window_is_maximized(GTK_WINDOW(entry->window))) {
    gtk_window_unmaximize(GTK_WINDOW(entry->window));
  } else {
    gtk_window_maximize(GTK_WINDOW(entry->window));
  }
  return {};
}

// The call arrives without a mouse event, so the press is put together from the pointer's present
// place on the screen and button 1, the one taken to be held. The window manager then carries the
// move.
Status Application::start_drag(const std::string& label) {
  WindowEntry* entry = impl_->find(label);
  if (!entry) return no_window(label);
  GdkDisplay* display = gtk_widget_get_display(entry->window);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(GTK_WINDOW(entry->window), 1, x, y, GDK_CURRENT_TIME);
  return {};
}

void* Application::native_window(const std::string& label) const {
  // The window is lent, not given: it ends when the user closes it, so callers should ask again
  // rather than keep it.
  WindowEntry* entry = impl_->find(label);
  return entry ? entry->window : nullptr;
}

Status Application::allow_automation(const std::string& label, const std::filesystem::path& data_folder) {
  if (impl_->automation_context) return fail("Automation is already allowed for window " + impl_->automation_label);
  std::error_code error;
  std::filesystem::create_directories(data_folder, error);
  if (error) return fail("Unable to create the web view data folder " + data_folder.string() + ": " + error.message());
  // The context is kept under its folder, so the window created later with the same folder gets
  // this very one, already open to automation.
  WebKitWebContext* context = impl_->context_for(data_folder);
  webkit_web_context_set_automation_allowed(context, TRUE);
  // WebKit lets only one context allow automation and does not report a refusal, so the setting is
  // read back. The fields below are set only after that, and a failed call leaves automation off.
  if (!webkit_web_context_is_automation_allowed(context)) return fail("WebKit refused to allow automation");
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), impl_.get());
  impl_->automation_context = context;
  impl_->automation_label = label;
  return {};
}

bool Application::post_to_main(std::function<void()> task) { return post_task(impl_->posted, std::move(task)); }

MainThreadPoster Application::main_thread_poster() const {
  return [posted = impl_->posted](std::function<void()> task) { return post_task(posted, std::move(task)); };
}

void Application::request_exit(int code) {
  // Stored before the loop is told to quit, so run() finds it there; with several requests the
  // last code stored wins.
  impl_->exit_code.store(code);
  // The high priority puts the quit ahead of tasks already posted, which run() then drops. The
  // quit goes through the loop because GTK may only be called on its own thread.
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer) -> gboolean {
        if (gtk_main_level() > 0) gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}

int Application::run() {
  // Set here rather than when the windows are made, so that decoding the
  // icon does not hold up their web views; GTK gives it to open windows too.
  set_default_icon(impl_->options.assets, impl_->options.default_icon_path);
  gtk_main();
  // The tasks still queued never run: they are destroyed here, on the main
  // thread, so that a thread waiting for one learns that it was dropped.
  std::deque<std::function<void()>> dropped;
  {
    // The flag and the swap share one lock, so no task can slip in between them.
    std::lock_guard lock(impl_->posted->mutex);
    impl_->posted->loop_ended = true;
    dropped.swap(impl_->posted->queue);
  }
  // Cleared outside the lock, since destroying a task may run code that posts again; that post
  // finds the loop ended and is refused, where under the lock it would hang.
  dropped.clear();
  return impl_->exit_code.load();
}

}  // namespace quorin
