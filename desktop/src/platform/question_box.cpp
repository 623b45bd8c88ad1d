#include "platform/question_box.h"

#include <gtk/gtk.h>

#include <iostream>
#include <vector>

namespace quorin {
namespace {

// The questions shown now, innermost last; touched on the main thread only.
std::vector<GtkDialog*>& open_questions() {
  static std::vector<GtkDialog*> questions;
  return questions;
}

}  // namespace

bool ask_yes_no(const std::string& caption, const std::string& text) {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::cerr << caption << ": " << text << "\n" << std::flush;
    return false;
  }
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_YES_NO, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO);
  open_questions().push_back(GTK_DIALOG(dialog));
  gint answer = gtk_dialog_run(GTK_DIALOG(dialog));
  std::erase(open_questions(), GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return answer == GTK_RESPONSE_YES;
}

void answer_open_questions_no() {
  // A question's answer ends its run only once the loop gets back to it,
  // so every one is answered here.
  for (GtkDialog* question : open_questions()) gtk_dialog_response(question, GTK_RESPONSE_NO);
}

}  // namespace quorin
