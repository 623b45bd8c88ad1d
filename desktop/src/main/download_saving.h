#pragma once
// Where the main window's downloads go. A saved attachment or an older
// service photo is a link to the page's own bytes; pressing it opens the save
// dialog on the file's own name, and the bytes are written where the user
// chooses. A cancelled dialog writes nothing; a write that fails is told to
// the user. Downloads of any other window are dropped.

#include <string>

#include "platform/dialogs.h"
#include "shell/app.h"

namespace quorin {

inline constexpr const char* kDownloadFailedCaption = "QUORIN KVT — Unable to save";
inline constexpr const char* kDownloadFailedText = "Unable To Save The Attachment: ";

// The save dialog for a download named `suggested_name`: it offers files of
// the name's own extension, and none in particular when the name has none.
SaveDialogSpec download_save_dialog(const std::string& suggested_name);

// Hands the shell's downloads to the save dialog, as above.
void save_downloads_with_dialog(ShellOptions& options);

}  // namespace quorin
