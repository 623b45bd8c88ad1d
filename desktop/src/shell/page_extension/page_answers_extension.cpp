// The library the web engine loads into the page's process: it takes each
// large answer's sealed file into a byte array of the page and hands it to
// the bridge's receiver (see shell/page_answers.h). It keeps the script
// context of each page's top frame, as the engine makes a new one for each
// document.
#include <gio/gunixfdlist.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cerrno>
#include <cstdint>

#include "shell/page_answers.h"

namespace {

constexpr const char* kTopFrameContextKey = "quorin-top-frame-context";

void keep_top_frame_context(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  g_object_set_data_full(G_OBJECT(page), kTopFrameContextKey, context, g_object_unref);
}

// Asks for the array's whole pages to be filled in pages of 2 MiB: on a
// virtual machine a fault for each small page is most of the time a copy
// takes (see shell/large_blocks.h; the engine's own heap does not ask). The
// engine gives the same pages to the next large array, which then also zeroes
// them faster. Only the kind of page changes, never what the memory holds.
void ask_for_large_pages(char* data, gsize length) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + length) & ~(page - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

// A byte array of the page holding the whole file, or none when it cannot be read.
JSCValue* read_bytes(JSCContext* context, int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || status.st_size < 0) return nullptr;
  JSCValue* bytes = jsc_value_new_typed_array(context, JSC_TYPED_ARRAY_UINT8, static_cast<gsize>(status.st_size));
  gsize length = 0;
  auto* data = static_cast<char*>(jsc_value_typed_array_get_data(bytes, &length));
  ask_for_large_pages(data, length);
  gsize done = 0;
  while (done < length) {
    const ssize_t got = pread(fd, data + done, length - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      g_object_unref(bytes);
      return nullptr;
    }
    done += static_cast<gsize>(got);
  }
  return bytes;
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
  JSCValue* bytes = fd >= 0 ? read_bytes(context, fd) : nullptr;
  if (fd >= 0) close(fd);
  bool handed = false;
  if (bytes) {
    guint64 number = 0;
    g_variant_get(parameters, "(t)", &number);
    JSCValue* result = jsc_value_function_call(receiver, G_TYPE_DOUBLE, static_cast<double>(number), JSC_TYPE_VALUE,
                                               bytes, G_TYPE_NONE);
    handed = result && !jsc_context_get_exception(context);
    jsc_context_clear_exception(context);
    if (result) g_object_unref(result);
    g_object_unref(bytes);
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
