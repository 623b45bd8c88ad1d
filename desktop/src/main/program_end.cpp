#include "main/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "base/program_threads.h"
#include "db/store.h"

namespace quorin {

void stop_update_install_at_end(const std::shared_ptr<BackendState>& backend) {
  program_threads().when_ending([install = backend->update_install] {
    // The install's body runs on the pool: the end's wait is its wait.
    (void)stop_update_install(*install, std::chrono::milliseconds(0));
  });
}

int end_program(int code, std::chrono::milliseconds wait) {
  const bool ended = program_threads().end(wait);
  if (std::shared_ptr<BackendState> backend = registered_backend_state()) {
    // The stored text is left whole when the program ends; a fold that fails
    // leaves the changes pending, and they are read as before.
    (void)fold_all_pending_changes(*backend->database);
  }
  if (ended) return code;
  std::cerr << "QUORIN KVT ended with " << program_threads().running() << " of its threads still running\n"
            << std::flush;
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace quorin
