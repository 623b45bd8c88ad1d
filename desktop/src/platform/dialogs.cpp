#include "platform/dialogs.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>

#include "base/file_names.h"

namespace quorin {

std::string with_offered_extension(const std::string& path, const std::string& extension) {
  const std::string extended = with_extension(path, extension);
  if (extended == path) return path;
  std::error_code ignored;
  // The dialog asked before replacing only the name the user typed.
  return std::filesystem::exists(extended, ignored) ? path : extended;
}

namespace {

// "*.[pP][dD][fF]": the filter shows files of the offered kind whatever the
// letter case of their names.
std::string any_case_pattern(const std::string& extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    if (g_ascii_isalpha(c)) {
      pattern += std::string("[") + g_ascii_tolower(c) + g_ascii_toupper(c) + "]";
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// What a shown dialog does with the user's answer, and the extension a bare
// file name gets; empty for folders. The owner window's end answers the
// dialog as cancelled: nobody is left to save for, and the thread waiting
// for the answer is freed before the program's end waits for it.
struct DialogClose {
  std::function<void(DialogAnswer)> done;
  std::string extension;
  GtkNativeDialog* dialog = nullptr;
  GtkWindow* owner = nullptr;
  gulong owner_gone = 0;
};

void finish(GtkNativeDialog* dialog, gint response, DialogClose* data) {
  std::unique_ptr<DialogClose> close(data);
  if (close->owner_gone != 0) g_signal_handler_disconnect(close->owner, close->owner_gone);
  DialogAnswer answer = std::optional<std::string>();
  if (response == GTK_RESPONSE_ACCEPT) {
    if (char* file_name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      answer = std::optional<std::string>(with_offered_extension(file_name, close->extension));
      g_free(file_name);
    }
  }
  g_object_unref(dialog);
  close->done(std::move(answer));
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  finish(dialog, response, static_cast<DialogClose*>(data));
}

void on_owner_destroyed(GtkWidget*, gpointer data) {
  auto* close = static_cast<DialogClose*>(data);
  // A hidden dialog gives no response of its own.
  gtk_native_dialog_hide(close->dialog);
  finish(close->dialog, GTK_RESPONSE_CANCEL, close);
}

// Shows the dialog; runs on the main thread and returns at once.
void open_dialog(GtkWindow* owner, GtkFileChooserAction action, const std::string& title,
                 const std::optional<SaveDialogSpec>& save, std::function<void(DialogAnswer)> done) {
  auto close = std::make_unique<DialogClose>(DialogClose{std::move(done), save ? save->extension : ""});
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), owner, action, action == GTK_FILE_CHOOSER_ACTION_SAVE ? "_Save" : "_Select", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, save->suggested_name.c_str());
    if (!save->extension.empty()) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, save->filter_name.c_str());
      gtk_file_filter_add_pattern(filter, any_case_pattern(save->extension).c_str());
      gtk_file_chooser_add_filter(chooser, filter);
    }
  } else {
    gtk_file_chooser_set_create_folders(chooser, TRUE);
  }
  close->dialog = GTK_NATIVE_DIALOG(dialog);
  if (owner) {
    close->owner = owner;
    close->owner_gone = g_signal_connect(owner, "destroy", G_CALLBACK(on_owner_destroyed), close.get());
  }
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), close.release());
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Shows the dialog on the main thread and waits here for the answer.
DialogAnswer ask(const MainThreadPoster& post, const DialogParent& parent, GtkFileChooserAction action,
                 std::string title, std::optional<SaveDialogSpec> save) {
  return await_on_main_thread<DialogAnswer>(
      post,
      [parent, action, title, save](std::function<void(DialogAnswer)> answer) {
        GtkWindow* owner = parent ? static_cast<GtkWindow*>(parent()) : nullptr;
        open_dialog(owner, action, title, save, std::move(answer));
      },
      fail("The dialog could not be shown: the event loop has ended"));
}

}  // namespace

void show_save_dialog(void* parent, const SaveDialogSpec& spec, std::function<void(DialogAnswer)> done) {
  open_dialog(static_cast<GtkWindow*>(parent), GTK_FILE_CHOOSER_ACTION_SAVE, spec.title, spec, std::move(done));
}

FileDialogs gtk_file_dialogs(MainThreadPoster post, DialogParent parent) {
  FileDialogs dialogs;
  dialogs.choose_save_path = [post, parent](const SaveDialogSpec& spec) {
    return ask(post, parent, GTK_FILE_CHOOSER_ACTION_SAVE, spec.title, spec);
  };
  dialogs.choose_folder = [post, parent](const FolderDialogSpec& spec) {
    return ask(post, parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, spec.title, std::nullopt);
  };
  return dialogs;
}

}  // namespace quorin
