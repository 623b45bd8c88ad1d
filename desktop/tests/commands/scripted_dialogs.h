/*
 * Stands in for the file dialogs: each callback records its request under the lock and returns the
 * preset answer, which is an empty optional until a test sets one.
 */
#pragma once
// Dialogs that answer what the test says and remember what they were asked.

#include <mutex>
#include <vector>

#include "platform/dialogs.h"

namespace quorin::testing {

struct DialogScript {
  DialogAnswer answer = std::optional<std::string>();
  std::vector<SaveDialogSpec> save_requests;
  std::vector<FolderDialogSpec> folder_requests;
  std::mutex lock;

  // Both callbacks capture this, so the script must outlive any FileDialogs made from it.
  FileDialogs dialogs() {
    FileDialogs result;
    result.choose_save_path = [this](const SaveDialogSpec& spec) {
      std::lock_guard guard(lock);
      save_requests.push_back(spec);
      return answer;
    };
    result.choose_folder = [this](const FolderDialogSpec& spec) {
      std::lock_guard guard(lock);
      folder_requests.push_back(spec);
      return answer;
    };
    return result;
  }
  size_t shown() {
    std::lock_guard guard(lock);
    return save_requests.size() + folder_requests.size();
  }
};

}  // namespace quorin::testing
