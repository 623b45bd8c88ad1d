/*
 * Shows a save or folder dialog and turns the user's choice into a checked path, a cancellation or
 * an error message. The three save functions differ only in the dialog text, extension and
 * messages they pass to save_with_dialog, which checks the path and then writes the bytes. The
 * folder chooser applies the same path checks, without an extension, and writes nothing.
 */
#include "main/save_dialogs.h"

#include <glib.h>

#include "base/file_names.h"
#include "platform/replace_file.h"

namespace quorin {
namespace {

// What varies between the save dialogs: wrong_choice answers a path that fails the checks,
// dialog_failed a dialog that could not be used.
struct SaveBody {
  SaveDialogSpec spec;
  const char* wrong_choice;
  const char* dialog_failed;
};

// The empty check comes first because front() on an empty string is undefined.
bool is_absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The chosen path is answered as a JSON string, so it must be UTF-8 text; a
// NUL byte, which names no file, fails the check as well.
bool is_answerable_path(const std::string& path) {
  return g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr);
}

ChosenPath save_with_dialog(const FileDialogs& dialogs, const SaveBody& body, const std::string& bytes) {
  DialogAnswer answer = dialogs.choose_save_path(body.spec);
  if (!answer.ok()) return fail(body.dialog_failed);
  // Cancelling is a success without a path, so callers must tell it apart from a failure.
  if (!answer.value()) return std::optional<std::string>();
  const std::string& path = **answer;
  // All checks run before the write, so a refused choice leaves the disk untouched: "/tmp/out.csv"
  // with the extension "json" answers wrong_choice.
  if (!is_answerable_path(path) || !is_absolute(path) || !has_extension(path, body.spec.extension)) {
    return fail(body.wrong_choice);
  }
  Status written = write_file_replacing(path, bytes);
  // A failed write passes on its own message, not one of the body's two.
  if (!written.ok()) return written.failure();
  return std::optional<std::string>(path);
}

}  // namespace

ChosenPath save_json_file_dialog(const FileDialogs& dialogs, const std::string& suggested_name,
                                 const std::string& content) {
  SaveBody body{{"Save QUORIN Backup", suggested_name, "JSON Backup Files (*.json)", "json"},
                "Choose A JSON File",
                "Unable To Open The Save File Dialog"};
  return save_with_dialog(dialogs, body, content);
}

ChosenPath save_export_file_dialog(const FileDialogs& dialogs, const std::string& suggested_name, ExportKind kind,
                                   const std::string& bytes) {
  // Any kind other than Csv takes the PNG branch, so a new ExportKind needs its own case here.
  SaveDialogSpec spec = kind == ExportKind::Csv
                            ? SaveDialogSpec{"Save QUORIN Export", suggested_name, "CSV Files (*.csv)", "csv"}
                            : SaveDialogSpec{"Save QUORIN Export", suggested_name, "PNG Images (*.png)", "png"};
  return save_with_dialog(dialogs, {spec, "Choose A Matching File Extension", "Unable To Open The Save File Dialog"},
                          bytes);
}

ChosenPath save_quotation_pdf_dialog(const FileDialogs& dialogs, const std::string& suggested_name,
                                     const std::string& bytes) {
  SaveBody body{{"Save QUORIN PDF", suggested_name, "PDF Documents (*.pdf)", "pdf"},
                "Choose A PDF File",
                "Unable To Open The Save PDF Dialog"};
  return save_with_dialog(dialogs, body, bytes);
}

ChosenPath choose_backup_folder_dialog(const FileDialogs& dialogs) {
  DialogAnswer answer = dialogs.choose_folder({"Choose an QUORIN KVT backup folder"});
  if (!answer.ok()) return fail("Unable To Open The Backup Folder Dialog");
  if (!answer.value()) return std::optional<std::string>();
  // A relative choice such as "backups" is refused.
  if (!is_answerable_path(**answer) || !is_absolute(**answer)) return fail("Choose An Absolute Backup Folder");
  return answer.value();
}

}  // namespace quorin
