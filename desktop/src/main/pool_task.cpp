#include "main/pool_task.h"

#include <exception>
#include <memory>

#include "base/blocking_pool.h"

namespace quorin {
namespace {

// Rejects the call as cancelled when its task goes away unanswered; once the
// call is answered the rejection is ignored.
struct AnswerWhenDropped {
  std::string task_name;
  IpcResponder responder;
  ~AnswerWhenDropped() { responder.reject("The " + task_name + " task was cancelled"); }
};

}  // namespace

void answer_on_blocking_pool(std::string task_name, IpcResponder responder, std::function<Result<Json>()> body) {
  auto dropped = std::make_shared<AnswerWhenDropped>(AnswerWhenDropped{task_name, responder});
  blocking_pool().submit([task_name, responder, dropped, body = std::move(body)] {
    try {
      responder.answer(body());
    } catch (const std::exception& error) {
      responder.reject("The " + task_name + " task failed: " + error.what());
    } catch (...) {
      responder.reject("The " + task_name + " task failed");
    }
  });
}

}  // namespace quorin
