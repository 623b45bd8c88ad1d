#pragma once
// The program's modal boxes without an owner window (a question, an error
// box), run on the main thread. Each is known while it runs, so that the
// program's end can answer them all: no box keeps the process after the
// window it was shown for.

typedef struct _GtkDialog GtkDialog;

namespace quorin {

// Runs `box` until it is answered and gives the answer; the box stays the
// caller's to destroy.
int run_modal_box(GtkDialog* box);

// Answers every box shown now No, as the program's end does; an error box
// takes it as dismissed. Main thread only.
void answer_open_boxes_no();

}  // namespace quorin
