#pragma once
// Answers to the page's script messages (the bridge's calls).

#include <webkit2/webkit2.h>

#include <cstddef>
#include <string>

#include "base/result.h"

namespace quorin {

// The longest text the page's script engine makes, in characters. A longer
// answer would end the page's process there and its call would never settle:
// it is refused instead.
inline constexpr size_t kMaxPageTextCharacters = 2147483647;
inline constexpr const char* kAnswerTooLargeMessage =
    "The answer is larger than the page can read (2147483647 characters)";

// What an answer needs: the message's reply, its script context and the
// view it came from (none once the window is gone). Each is held by a
// reference that answering lets go of.
struct ScriptReply {
  WebKitScriptMessageReply* reply = nullptr;
  JSCContext* context = nullptr;
  WebKitWebView* view = nullptr;
};

// Answers with the JSON text, or fails with the failure's message, on the
// main thread. A refusal that carries a code answers the object
// {"refusal": refusal_answer(...)} instead, which the bridge script raises as
// an Error carrying the message, `code` and `fields`. A large answer goes through the page's process when the
// library there takes it (page_answers.h), else as pieces of text; one that,
// written in ASCII (ascii_json.h), is longer than kMaxPageTextCharacters
// fails with kAnswerTooLargeMessage.
void answer_script_message(ScriptReply to, Result<std::string> answer);

}  // namespace quorin
