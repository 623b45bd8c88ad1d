// The program moves the focus on the owner's behalf: to the first field of the
// section a move shows, to the field a refusal speaks of, back to a control a
// task had taken it from, round a menu or a grid the arrow keys walk. Every
// such move goes through `placeFocus`. Such a focus only puts the caret there:
// what a control does when the owner focuses it (a suggestion box opens its
// list) waits for the owner's own click, Tab or typing.

const placing = new WeakSet<Element>();

/** Focuses `control` for the program, not as the owner's own focus. */
export function placeFocus(control: HTMLElement, options?: FocusOptions): void {
  placing.add(control);
  try {
    control.focus(options);
  } finally {
    placing.delete(control);
  }
}

/** Whether the focus `control` is taking now was placed by the program. */
export function isPlacedFocus(control: Element): boolean {
  return placing.has(control);
}

/** Whether the focus lies on the page body (or nowhere): where a key lands on nothing and Tab starts over. */
export function focusFallen(root: Document = document): boolean {
  return root.activeElement === null || root.activeElement === root.body;
}
