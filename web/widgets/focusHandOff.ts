// A control disabled while it holds the focus (a pager's button at the last
// page, a text size button at its limit, a screen's button disabled while
// another task runs) cannot keep it: the web engine drops the focus to the page
// body, where the next key lands on nothing and Tab starts over from the top of
// the page. One keeper watches the whole document: as soon as such a control is
// disabled, before the page is drawn again, the focus goes to the control that
// stays nearest it, the nearest enabled control of the smallest part around it
// that still has one (its bar, its row, its section), within its dialog when it
// has one, and to the dialog or the screen's heading when nothing stays.
// A control whose own screen keeps the focus while its task runs
// (`useFocusBack`) has moved it before the keeper looks.
import { focusScreenHeading } from "./focusAfterDismiss";
import { isDrawn } from "./isDrawn";
import { focusFallen, placeFocus } from "./placeFocus";

/** Every control that may take the focus by keyboard, enabled or not, for the distance between two of them. */
const CONTROLS = 'button, input:not([type="hidden"]), select, textarea, a[href]';

/** A control kept only for assistive technology (a one-pixel slider) is reached by Tab, but no one sees the focus there. */
const canTakeOver = (control: HTMLElement) => !control.matches(":disabled") && isDrawn(control) && !control.closest(".sr-only");

/**
 * The control that stays nearest `from` (in the order Tab walks them, the earlier of two as near) within the smallest
 * part around it that holds one, going no further out than its dialog; null when none stays.
 */
export function stayingControlNear(from: Element): HTMLElement | null {
  for (let part = from.parentElement; part && part !== document.documentElement; part = part.parentElement) {
    const controls = Array.from(part.querySelectorAll<HTMLElement>(CONTROLS));
    const at = controls.findIndex((control) => control === from || control.contains(from));
    let nearest: HTMLElement | null = null;
    let distance = Infinity;
    controls.forEach((control, index) => {
      if (index === at || Math.abs(index - at) >= distance || !canTakeOver(control)) return;
      nearest = control;
      distance = Math.abs(index - at);
    });
    if (nearest) return nearest;
    if (part.matches('[role="dialog"]')) return null;
  }
  return null;
}

/** Hands the focus from `from`, disabled or about to be, to the control that stays nearest it, else its dialog or the screen's heading. */
export function handFocusOn(from: Element): void {
  const next = stayingControlNear(from);
  if (next) {
    placeFocus(next);
    return;
  }
  const dialog = from.closest<HTMLElement>('[role="dialog"]');
  if (dialog) placeFocus(dialog);
  else focusScreenHeading();
}


/**
 * Watches `root` for controls disabled while they hold the focus, or just after the engine dropped it from them, and
 * hands the focus on from each. Returns the function that stops watching.
 */
export function handFocusOnWhenDisabled(root: Document): () => void {
  // The control the focus just left for the page body: the engine may drop it (as it lays the page out for a
  // measure) before the keeper hears of the change, whose record is then already waiting to be delivered.
  let left: Element | null = null;
  const onFocusOut = (event: FocusEvent) => {
    if (event.relatedTarget !== null || !(event.target instanceof Element)) return;
    const target = event.target;
    left = target;
    queueMicrotask(() => {
      if (left === target) left = null;
    });
  };
  const observer = new MutationObserver((records) => {
    const active = root.activeElement;
    const dropped = records
      .map((record) => record.target)
      .find((target): target is Element => target instanceof Element && target.matches(":disabled") && (target === active || (target === left && focusFallen(root))));
    if (dropped) handFocusOn(dropped);
  });
  observer.observe(root, { subtree: true, attributes: true, attributeFilter: ["disabled"] });
  root.addEventListener("focusout", onFocusOut, true);
  return () => {
    observer.disconnect();
    root.removeEventListener("focusout", onFocusOut, true);
  };
}
