#pragma once
// Work a thread of the pool hands to the main thread, where GTK and the web
// engine live, and waits for.

#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace quorin {

// Puts `task` on the main loop; false when the loop has ended.
using MainThreadPoster = std::function<bool(std::function<void()>)>;

// Posts `task`, which answers through the function it is handed (at once or
// later, once), and waits for that answer. `loop_ended` is the answer when
// the loop takes no more tasks, or ends with this one still queued, which it
// then drops unrun.
template <class Answer>
Answer await_on_main_thread(const MainThreadPoster& post,
                            std::function<void(std::function<void(Answer)> answer)> task, Answer loop_ended) {
  auto promise = std::make_shared<std::promise<Answer>>();
  std::future<Answer> answer = promise->get_future();
  const bool queued = post([promise, task = std::move(task)] {
    task([promise](Answer given) { promise->set_value(std::move(given)); });
  });
  // Only the queued task holds the promise now: dropped unrun, it breaks it.
  promise.reset();
  if (!queued) return loop_ended;
  try {
    return answer.get();
  } catch (const std::future_error&) {
    return loop_ended;
  }
}

}  // namespace quorin
