#include "shell/ipc.h"

#include <atomic>

namespace quorin {

struct IpcResponder::State {
  Deliver deliver;
  std::atomic<bool> answered{false};
};

IpcResponder::IpcResponder(Deliver deliver) : state_(std::make_shared<State>()) {
  state_->deliver = std::move(deliver);
}

void IpcResponder::answer(Result<Json> result) const {
  if (state_->answered.exchange(true)) return;
  state_->deliver(std::move(result));
}

void IpcResponder::resolve(Json value) const { answer(std::move(value)); }

void IpcResponder::reject(std::string message) const { answer(fail(std::move(message))); }

std::string command_not_found_message(const std::string& command) { return "Command " + command + " not found"; }

}  // namespace quorin
