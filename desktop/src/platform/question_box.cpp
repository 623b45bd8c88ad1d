/*
 * Asks a Yes/No question in a modal GTK box and waits for the answer, taking every response but
 * Yes as No.
 */
#include "platform/question_box.h"

#include <gtk/gtk.h>

#include <iostream>

#include "platform/modal_boxes.h"

namespace quorin {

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
  const int answer = run_modal_box(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // Closing the box gives GTK_RESPONSE_DELETE_EVENT, and the program's end answers No through
  // answer_open_boxes_no; both come out false here.
  return answer == GTK_RESPONSE_YES;
}

}  // namespace quorin
