#pragma once
// What reaches the program when a page calls the bridge object
// `window.__QUORIN_IPC__.invoke(command, args)`.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

struct IpcCall {
  std::string command;
  Json args;                 // an object; {} when the page passed none
  // The argument "bytes" when it was sent as an array of integers 0 to 255; it
  // is then absent from args (see shell/ipc_message.h).
  std::optional<std::string> bytes;
  std::string window_label;  // the window whose web view sent the call
  std::string page_url;      // the address the web view shows
};

// Answers one call exactly once, from any thread: the value resolves the
// page's promise, a failure rejects it with an Error carrying the message.
class IpcResponder {
 public:
  using Deliver = std::function<void(Result<Json>)>;
  // Takes an answer already written as JSON text; without it such an answer
  // is read back into a value and goes to `deliver`.
  using DeliverText = std::function<void(std::string json_text)>;
  explicit IpcResponder(Deliver deliver, DeliverText deliver_text = {});

  void resolve(Json value) const;
  // Resolves with compact JSON text written by the caller, for answers too
  // large to build as one JSON value (a document's bytes).
  void resolve_json_text(std::string json_text) const;
  void reject(std::string message) const;
  void answer(Result<Json> result) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The command table: takes the call and answers it through the responder, or
// returns false without answering for a name it does not know.
using InvokeHandler = std::function<bool(const IpcCall&, const IpcResponder&)>;

// Decides a call before the command table sees it: none when admitted, else
// the rejection text.
using CallAuthorizer = std::function<std::optional<std::string>(const IpcCall&)>;

// The rejection of a name that no command answers.
std::string command_not_found_message(const std::string& command);

}  // namespace quorin
