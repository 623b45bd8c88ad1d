#pragma once
// What the test host puts in place of the windows and the dialogs: window
// requests are answered and recorded, dialogs answer what the request or the
// environment says.
//
// Environment:
//   QUORIN_HOST_DIALOG      what a dialog answers when the request names no
//                           path: for an existing folder, a save dialog answers
//                           the suggested name in that folder and the folder
//                           dialog the folder itself; any other text is the
//                           path answered; unset or empty: cancelled
//   QUORIN_HOST_WINDOW_LOG  a file that gets one JSON line per window request:
//                           {"request":"minimize","window":"main"}, and
//                           {"request":"exit","window":"main"} where the
//                           program would end for an update's installer
//   QUORIN_HOST_UPDATE_KEY  a minisign public key file: updates signed with it
//                           are installed from the portal's feed (the
//                           installer is started; the host goes on); unset:
//                           every install is refused

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "host/host_protocol.h"
#include "main/api_call.h"
#include "main/window_commands.h"
#include "platform/dialogs.h"

namespace quorin::host {

// Holds the dialogs shown while it is closed (see host_protocol.h).
struct DialogGate {
  std::mutex lock;
  std::condition_variable opened;
  bool held = false;

  void hold();
  void open();
  void wait_while_held();
};

FileDialogs scripted_dialogs(const DialogScript& script, std::shared_ptr<DialogGate> gate);

struct WindowLog {
  std::mutex lock;
  std::string file;        // empty: not written
  bool maximized = false;  // of the one window, "main"
};

WindowControl recorded_windows(std::shared_ptr<WindowLog> log);

// The update installer of the test host (see QUORIN_HOST_UPDATE_KEY).
UpdateInstaller host_update_installer(std::shared_ptr<WindowLog> log);

}  // namespace quorin::host
