#include "shell/script_reply.h"

#include <gio/gunixfdlist.h>

#include <optional>
#include <string_view>
#include <utility>

#include "base/refusal_answer.h"
#include "platform/free_memory.h"
#include "shell/answer_file.h"
#include "shell/answer_pieces.h"
#include "shell/ascii_json.h"
#include "shell/page_answers.h"

namespace quorin {
namespace {

// Lets go of the references once the answer is given.
void drop_script_reply(ScriptReply to) {
  webkit_script_message_reply_unref(to.reply);
  g_object_unref(to.context);
  if (to.view) g_object_unref(to.view);
}

// An answer this large has just held a state-sized block of the pool's heap;
// once it is sent, the freed pages go back to the system.
constexpr size_t kLargeAnswerBytes = 1 << 20;

// The answer as an array of texts the page joins (see answer_pieces.h).
JSCValue* answer_in_pieces(JSCContext* context, const std::string& text) {
  JSCValue* pieces = jsc_value_new_array(context, G_TYPE_NONE);
  guint index = 0;
  for (std::string_view piece : answer_pieces(text)) {
    GBytes* bytes = g_bytes_new_static(piece.data(), piece.size());
    JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
    jsc_value_object_set_property_at_index(pieces, index++, value);
    g_object_unref(value);
    g_bytes_unref(bytes);
  }
  return pieces;
}

void answer_with_value(ScriptReply to, JSCValue* value) {
  webkit_script_message_reply_return_value(to.reply, value);
  drop_script_reply(to);
}

// The answer's value is made in the message's own script context: the
// engine replies with it from that context's heap, and a value of any other
// context ends the program in the engine's allocator.
void answer_with_text(ScriptReply to, std::string answer) {
  const bool large = answer.size() >= kLargeAnswerBytes;
  std::string text = ascii_json_text(std::move(answer));
  JSCValue* value = large ? answer_in_pieces(to.context, text) : jsc_value_new_string(to.context, text.c_str());
  std::string().swap(text);
  answer_with_value(to, value);
  g_object_unref(value);
  if (large) return_free_memory();
}

// A large answer on its way through the page's process, with its text kept
// in case the library there does not take it.
struct LargeAnswer {
  ScriptReply to;
  std::string text;
  guint64 number = 0;
};

void on_large_answer_taken(GObject* view, GAsyncResult* result, gpointer data) {
  LargeAnswer* answer = static_cast<LargeAnswer*>(data);
  WebKitUserMessage* taken = webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (taken) {
    g_object_unref(taken);
    JSCValue* number = jsc_value_new_number(answer->to.context, static_cast<double>(answer->number));
    answer_with_value(answer->to, number);
    g_object_unref(number);
    std::string().swap(answer->text);
    return_free_memory();
  } else {
    answer_with_text(answer->to, std::move(answer->text));
  }
  delete answer;
}

// Sends the answer's file to the page's process; false, with nothing sent,
// when the file cannot be made.
bool send_through_page(ScriptReply to, std::string& text) {
  static guint64 last_number = 0;
  std::optional<OwnedDescriptor> file = ascii_answer_file(text);
  if (!file) return false;
  int fd = file->release();
  GUnixFDList* files = g_unix_fd_list_new_from_array(&fd, 1);
  auto* answer = new LargeAnswer{to, std::move(text), ++last_number};
  WebKitUserMessage* message =
      webkit_user_message_new_with_fd_list(kLargeAnswerMessage, g_variant_new("(t)", answer->number), files);
  g_object_unref(files);
  webkit_web_view_send_message_to_page(to.view, message, nullptr, on_large_answer_taken, answer);
  return true;
}

}  // namespace

void answer_script_message(ScriptReply to, Result<std::string> answer) {
  if (answer.ok() && !ascii_json_fits(answer.value(), kMaxPageTextCharacters)) answer = fail(kAnswerTooLargeMessage);
  if (!answer.ok()) {
    if (std::optional<Json> refusal = refusal_answer(answer.failure())) {
      JSCValue* value = jsc_value_new_from_json(to.context, write_json(Json{{"refusal", *refusal}}).c_str());
      answer_with_value(to, value);
      g_object_unref(value);
      return;
    }
    webkit_script_message_reply_return_error_message(to.reply, answer.error().c_str());
    drop_script_reply(to);
    return;
  }
  if (to.view && answer.value().size() >= kLargeAnswerBytes && send_through_page(to, answer.value())) return;
  answer_with_text(to, std::move(answer.value()));
}

}  // namespace quorin
