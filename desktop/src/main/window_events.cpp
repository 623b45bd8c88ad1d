/*
 * Decides whether a window may close and what follows its end. The close handler looks up the
 * backend state at each request and passes its draft flag to allow_window_close, which asks the
 * user only for the main window with the flag set.
 */
#include "main/window_events.h"

#include "main/backend_state.h"
#include "main/launch.h"
#include "platform/modal_boxes.h"
#include "platform/question_box.h"

namespace quorin {

bool confirm_close_unsaved_request() { return ask_yes_no(kUnsavedRequestCaption, kUnsavedRequestQuestion); }

bool allow_window_close(const std::string& label, const std::atomic<bool>* request_draft, const ConfirmClose& confirm) {
  if (label != kMainLabel || !request_draft) return true;
  if (!request_draft->load()) return true;
  return confirm();
}

std::function<bool(Application&, const std::string&)> close_request_handler(ConfirmClose confirm) {
  return [confirm = std::move(confirm)](Application&, const std::string& label) {
    auto backend = registered_backend_state();
    // Null while no backend state or flag exists, as when start-up has not registered one; the
    // window then closes without a question.
    const std::atomic<bool>* flag = backend && backend->request_draft ? backend->request_draft.get() : nullptr;
    return allow_window_close(label, flag, confirm);
  };
}

void on_window_destroyed(Application& app, const std::string& label) {
  if (label == kMainLabel) {
    answer_open_boxes_no();
    app.request_exit(0);
  }
  // The main page waits for the splash page, which a splash gone first never loads.
  if (label == kSplashLabel) (void)app.load_page(kMainLabel);
}

}  // namespace quorin
