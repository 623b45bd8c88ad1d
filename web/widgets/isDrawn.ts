// Where the program picks a control to take the focus (the first of a section,
// the one standing where a removed one stood, the ends of a dialog's Tab
// cycle), it picks among the controls the page draws: one inside a part the
// layout leaves out (the resource switch of a wide window, set to
// display: none), or marked hidden, cannot take the focus, and picking it
// would leave the focus where it was.

/** Whether the page lays `element` out and shows it. */
export function isDrawn(element: Element): boolean {
  return element.getClientRects().length > 0 && getComputedStyle(element).visibility !== "hidden";
}
