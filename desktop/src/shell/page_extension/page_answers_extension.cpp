// The library the web engine loads into the page's process: it reads each
// large answer's sealed file into a script text of the page and hands it to
// the bridge's receiver (see shell/page_answers.h). It keeps the script
// context of each page's top frame, as the engine makes a new one for each
// document.
#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include "shell/page_answers.h"

namespace {

constexpr const char* kTopFrameContextKey = "quorin-top-frame-context";

void keep_top_frame_context(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  g_object_set_data_full(G_OBJECT(page), kTopFrameContextKey, context, g_object_unref);
}

// The answer as a script text of the page, made straight from the file's
// pages, or none when the file is not sealed against shrinking (its pages
// could then vanish under the copy) or cannot be mapped. The page parses it
// itself: a value parsed here (the engine can) came sooner, but its
// collector, which counts a large text it is given and not one the engine
// parsed from, then left the workspace as received uncollected beside the
// one the page keeps, about 60 MB more after a first save at 10,000 work
// orders.
JSCValue* answer_text(JSCContext* context, int fd) {
  struct stat status {};
  const int seals = fcntl(fd, F_GET_SEALS);
  if (seals < 0 || !(seals & F_SEAL_SHRINK) || fstat(fd, &status) != 0 || status.st_size <= 0) return nullptr;
  const size_t size = static_cast<size_t>(status.st_size);
  void* pages = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (pages == MAP_FAILED) return nullptr;
  GBytes* bytes = g_bytes_new_static(pages, size);
  JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
  g_bytes_unref(bytes);
  munmap(pages, size);
  return value;
}

// Hands the answer to the receiver; false when there is none, or the message
// or its file is not as sent.
bool hand_over(WebKitWebPage* page, WebKitUserMessage* message) {
  auto* context = static_cast<JSCContext*>(g_object_get_data(G_OBJECT(page), kTopFrameContextKey));
  GVariant* parameters = webkit_user_message_get_parameters(message);
  GUnixFDList* files = webkit_user_message_get_fd_list(message);
  if (!context || !parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(t)")) || !files ||
      g_unix_fd_list_get_length(files) != 1) {
    return false;
  }
  JSCValue* receiver = jsc_context_get_value(context, quorin::kLargeAnswerReceiver);
  const bool callable = jsc_value_is_function(receiver);
  const int fd = callable ? g_unix_fd_list_get(files, 0, nullptr) : -1;
  JSCValue* value = fd >= 0 ? answer_text(context, fd) : nullptr;
  if (fd >= 0) close(fd);
  bool handed = false;
  if (value) {
    guint64 number = 0;
    g_variant_get(parameters, "(t)", &number);
    JSCValue* result = jsc_value_function_call(receiver, G_TYPE_DOUBLE, static_cast<double>(number), JSC_TYPE_VALUE,
                                               value, G_TYPE_NONE);
    handed = result && !jsc_context_get_exception(context);
    jsc_context_clear_exception(context);
    if (result) g_object_unref(result);
    g_object_unref(value);
  }
  g_object_unref(receiver);
  return handed;
}

gboolean on_user_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), quorin::kLargeAnswerMessage) != 0) return FALSE;
  // Left unanswered, the message comes back unhandled and the answer goes the slow way.
  if (!hand_over(page, message)) return FALSE;
  webkit_user_message_send_reply(message, webkit_user_message_new(quorin::kLargeAnswerMessage, nullptr));
  return TRUE;
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_user_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(keep_top_frame_context),
                   nullptr);
}
