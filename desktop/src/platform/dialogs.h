#pragma once
// The operating system's save-file and folder dialogs. A dialog is asked for
// from a thread of the blocking pool and shown on the main thread; the asking
// thread waits for the user's answer. Tests put a scripted FileDialogs in place
// of the real one.

#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/main_thread.h"

namespace quorin {

// A save dialog that offers one kind of file.
struct SaveDialogSpec {
  std::string title;           // "Save QUORIN PDF"
  std::string suggested_name;  // the name the dialog opens on
  std::string filter_name;     // "PDF Documents (*.pdf)"
  std::string extension;       // "pdf": the filter's pattern and the extension added to a bare name;
                               // empty: no filter, and a bare name stays bare
};

struct FolderDialogSpec {
  std::string title;  // "Choose an QUORIN KVT backup folder"
};

// The user's answer: the chosen path as the file system names it (UTF-8 on
// this system, but not checked here), or none when the dialog was cancelled or
// closed. A failure means the dialog could not be shown.
using DialogAnswer = Result<std::optional<std::string>>;

struct FileDialogs {
  std::function<DialogAnswer(const SaveDialogSpec&)> choose_save_path;
  std::function<DialogAnswer(const FolderDialogSpec&)> choose_folder;
};

// The window that the dialogs belong to (a GtkWindow*), or null.
using DialogParent = std::function<void*()>;

// A chosen file name without an extension gets the offered one, as
// with_extension gives it (base/file_names.h), unless a file of that name
// exists: the dialog asked before replacing only the name the user typed.
std::string with_offered_extension(const std::string& path, const std::string& extension);

// GtkFileChooserNative dialogs, shown on the main thread through `post`, modal
// for the parent window. The save dialog asks before replacing a file, and
// adds the offered extension to a name typed without one.
FileDialogs gtk_file_dialogs(MainThreadPoster post, DialogParent parent);

// The same save dialog for a caller on the main thread, which cannot wait
// for it: shown modal for `parent` (a GtkWindow*, or null), it hands the
// user's answer to `done` on the main thread once it closes.
void show_save_dialog(void* parent, const SaveDialogSpec& spec, std::function<void(DialogAnswer)> done);

}  // namespace quorin
