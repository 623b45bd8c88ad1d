/*
 * Shows an error in a GTK box that blocks the caller until it is dismissed, and does nothing
 * without a display.
 */
#include "platform/message_box.h"

#include <gtk/gtk.h>

#include "platform/modal_boxes.h"

namespace quorin {

void show_error_box(const std::string& caption, const std::string& text) {
  if (!gtk_init_check(nullptr, nullptr)) return;
  // The text goes in through "%s", so a percent sign in it prints as it is.
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  // GTK 3 no longer draws the kind's icon by itself; the error icon is asked for.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), icon);
  gtk_widget_show(icon);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  (void)run_modal_box(GTK_DIALOG(dialog));
  // Destroying alone may leave the box on the screen when no main loop runs afterwards, so the
  // pending events are handled here.
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
}

}  // namespace quorin
