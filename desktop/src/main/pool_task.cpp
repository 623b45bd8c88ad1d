#include "main/pool_task.h"

#include <chrono>
#include <exception>
#include <memory>

#include "base/blocking_pool.h"
#include "platform/free_memory.h"

namespace quorin {
namespace {

// Rejects the call as cancelled when its task goes away unanswered; once the
// call is answered the rejection is ignored.
class AnswerWhenDropped {
 public:
  AnswerWhenDropped(std::string task_name, IpcResponder responder)
      : task_name_(std::move(task_name)), responder_(std::move(responder)) {}
  AnswerWhenDropped(const AnswerWhenDropped&) = delete;
  AnswerWhenDropped& operator=(const AnswerWhenDropped&) = delete;
  ~AnswerWhenDropped() { responder_.reject("The " + task_name_ + " task was cancelled"); }

 private:
  std::string task_name_;
  IpcResponder responder_;
};

}  // namespace

namespace {

// A task that ran this long has likely read or written a whole workspace; the
// pages it freed go back to the system. Quick tasks skip it: giving pages back
// and faulting them in again costs more than they free.
constexpr auto kLongTask = std::chrono::milliseconds(100);

// Runs `answer` as one task of the pool; it answers the call itself.
void run_on_blocking_pool(std::string task_name, IpcResponder responder, std::function<void()> answer) {
  auto dropped = std::make_shared<AnswerWhenDropped>(task_name, responder);
  blocking_pool().submit([task_name, responder, dropped, answer = std::move(answer)] {
    try {
      const auto started = std::chrono::steady_clock::now();
      answer();
      if (std::chrono::steady_clock::now() - started >= kLongTask) return_free_memory();
    } catch (const std::exception& error) {
      responder.reject("The " + task_name + " task failed: " + error.what());
    } catch (...) {
      responder.reject("The " + task_name + " task failed");
    }
  });
}

}  // namespace

void answer_on_blocking_pool(std::string task_name, IpcResponder responder, std::function<Result<Json>()> body) {
  run_on_blocking_pool(std::move(task_name), responder,
                       [responder, body = std::move(body)] { responder.answer(body()); });
}

void answer_text_on_blocking_pool(std::string task_name, IpcResponder responder,
                                  std::function<Result<std::string>()> body) {
  run_on_blocking_pool(std::move(task_name), responder, [responder, body = std::move(body)] {
    Result<std::string> text = body();
    if (text) {
      responder.resolve_json_text(std::move(*text));
    } else {
      responder.answer(text.failure());
    }
  });
}

}  // namespace quorin
