// A dismissed message or notice takes its own button out of the page: the
// focus goes back to where the owner was before, and when that is gone, to the
// open dialog or the shown screen's heading, never to the page body.
import { innermostDialog } from "./dialogStack";
import { isDrawn } from "./isDrawn";
import { focusFallen, placeFocus } from "./placeFocus";

/** Focuses the shown screen's heading: the page's own in the workspace, else the screen's first. Whether one was found. */
export function focusScreenHeading(): boolean {
  for (const selector of ["main h1", "h1", "h2"]) {
    const heading = Array.from(document.querySelectorAll<HTMLElement>(selector)).find(isDrawn);
    if (!heading) continue;
    if (!heading.hasAttribute("tabindex")) heading.tabIndex = -1;
    placeFocus(heading, { preventScroll: true });
    return true;
  }
  return false;
}


/**
 * Called as a dismiss is pressed: once the dismiss has been drawn (and may have taken other controls with it), a
 * focus fallen to the page body goes to `preferred` while it is drawn, else to the innermost open dialog, else to
 * the screen's heading.
 */
export function focusAfterDismiss(preferred: Element | null): void {
  setTimeout(() => {
    if (!focusFallen()) return;
    if (preferred instanceof HTMLElement && preferred.isConnected && isDrawn(preferred)) {
      placeFocus(preferred);
      return;
    }
    const dialog = innermostDialog();
    if (dialog?.isConnected) placeFocus(dialog);
    else focusScreenHeading();
  });
}
