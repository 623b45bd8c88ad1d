#pragma once
// The command table: the 14 commands that the interface may call. A name is
// matched exactly. The window commands and the catalog saves run at once on
// the main thread, inside the handler; the others run as a task on the pool
// for blocking work and answer when done, so the main thread never waits for
// a dialog, a document or the backend.

#include <memory>

#include "main/api_call.h"
#include "main/window_commands.h"
#include "platform/dialogs.h"
#include "shell/ipc.h"

namespace quorin {

// What the commands act through besides the registered backend state.
struct CommandServices {
  FileDialogs dialogs;
  WindowControl windows;
  UpdateInstaller install_update;
};

// Takes a call whose name is one of the 14 commands and answers it, at once
// or later; returns false without answering for any other name.
bool invoke_command(const std::shared_ptr<const CommandServices>& services, const IpcCall& call,
                    const IpcResponder& responder);

// The shell's command handler over `services`.
InvokeHandler make_invoke_handler(std::shared_ptr<const CommandServices> services);

// The program's services: the GTK dialogs, modal for the main window, and the
// shell's windows.
void use_program_services(CommandServices& services, const std::shared_ptr<Application>& app);

}  // namespace quorin
