/*
 * Hands the one answer of a call to its deliver function; copies of a responder share one State,
 * so whichever answers first, on whatever thread, wins and later answers are dropped silently.
 */
#include "shell/ipc.h"

#include <atomic>

namespace quorin {

struct IpcResponder::State {
  Deliver deliver;
  DeliverText deliver_text;
  std::atomic<bool> answered{false};
};

IpcResponder::IpcResponder(Deliver deliver, DeliverText deliver_text) : state_(std::make_shared<State>()) {
  state_->deliver = std::move(deliver);
  state_->deliver_text = std::move(deliver_text);
}

void IpcResponder::resolve_json_text(std::string json_text) const {
  // The exchange sets the flag and returns its earlier value in one atomic step, so two racing
  // threads cannot both see false.
  if (state_->answered.exchange(true)) return;
  if (state_->deliver_text) {
    state_->deliver_text(std::move(json_text));
  } else {
    state_->deliver(read_json(json_text));
  }
}

void IpcResponder::answer(Result<Json> result) const {
  if (state_->answered.exchange(true)) return;
  state_->deliver(std::move(result));
}

void IpcResponder::resolve(Json value) const { answer(std::move(value)); }

void IpcResponder::reject(std::string message) const { answer(fail(std::move(message))); }

std::string command_not_found_message(const std::string& command) { return "Command " + command + " not found"; }

}  // namespace quorin
