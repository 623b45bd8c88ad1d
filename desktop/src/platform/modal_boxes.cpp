#include "platform/modal_boxes.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace quorin {
namespace {

// The boxes shown now, innermost last; touched on the main thread only.
std::vector<GtkDialog*>& open_boxes() {
  static std::vector<GtkDialog*> boxes;
  return boxes;
}

}  // namespace

int run_modal_box(GtkDialog* box) {
  open_boxes().push_back(box);
  const gint answer = gtk_dialog_run(box);
  std::erase(open_boxes(), box);
  return answer;
}

void answer_open_boxes_no() {
  // A box's answer ends its run only once the loop gets back to it, so every
  // one is answered here.
  for (GtkDialog* box : open_boxes()) gtk_dialog_response(box, GTK_RESPONSE_NO);
}

}  // namespace quorin
