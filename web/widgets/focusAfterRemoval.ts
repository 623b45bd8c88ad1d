// Where the focus goes when the focused control is taken out (a removed
// skill, attachment or row): the control that now stands where it stood, or
// for the last of a list the one before it, so that the keyboard carries on
// from there instead of from the page body.
import { isDrawn } from "./isDrawn";
import { focusFallen, placeFocus } from "./placeFocus";

/** The controls that take the focus by keyboard. */
export const FOCUSABLE_CONTROLS =
  'button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), a[href]';

/** Where a removed node stood among its siblings, as a mutation record tells it. */
export type RemovalPlace = { parent: Node; next: Node | null };

/** Whether `candidate` lies at or after the place, in document order. */
function atOrAfter(candidate: Node, place: RemovalPlace): boolean {
  if (place.next) {
    if (place.next === candidate || place.next.contains(candidate)) return true;
    return (place.next.compareDocumentPosition(candidate) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
  }
  // Nothing follows inside the parent: only what lies after the parent does.
  const after = place.parent.compareDocumentPosition(candidate);
  return (after & Node.DOCUMENT_POSITION_FOLLOWING) !== 0 && (after & Node.DOCUMENT_POSITION_CONTAINED_BY) === 0;
}

/**
 * The control of `candidates` (in document order) to focus once the focused one left `place`: the first at or after
 * the place; for the last of a list, the one before it in the same list; else the last of all. Null when none is left.
 */
export function successorOf<T extends Node>(candidates: readonly T[], place: RemovalPlace): T | null {
  if (!place.next) {
    const before = candidates.filter((candidate) => place.parent.contains(candidate)).at(-1);
    if (before) return before;
  }
  const index = candidates.findIndex((candidate) => atOrAfter(candidate, place));
  if (index >= 0) return candidates[index];
  return candidates.at(-1) ?? null;
}

/** Where `node` stood, from the mutation record that took it (or what held it) out; null when none did. */
function placeOfRemoval(records: readonly MutationRecord[], node: Node): RemovalPlace | null {
  const record = records.find((candidate) => Array.from(candidate.removedNodes).some((removed) => removed.contains(node)));
  if (!record || !record.target.isConnected) return null;
  return { parent: record.target, next: record.nextSibling?.isConnected ? record.nextSibling : null };
}

/** The notice at the bottom of the window: it goes by itself, so it never takes the place of a removed control. */
const NOTICE = ".toast";

/** The drawn control of `selector` in `within` that stands at the place; the first of them when the place is not known. */
export function controlAtPlace(within: HTMLElement, selector: string, place: RemovalPlace | null): HTMLElement | null {
  const drawn = Array.from(within.querySelectorAll<HTMLElement>(selector)).filter((control) => isDrawn(control) && !control.closest(NOTICE));
  return place ? successorOf(drawn, place) : (drawn[0] ?? null);
}

/** Focuses the drawn control of `selector` in `within` that stands at the place, else `within` itself. */
function focusAtPlace(within: HTMLElement, selector: string, place: RemovalPlace): void {
  placeFocus(controlAtPlace(within, selector, place) ?? within);
}

/** A watch on a node: where it stood once it was taken out of the page (null until then), and what ends the watch. */
export type RemovalWatch = { place: () => RemovalPlace | null; stop: () => void };

export function watchRemoval(node: Node): RemovalWatch {
  let place: RemovalPlace | null = null;
  const note = (records: MutationRecord[]) => {
    place = place ?? placeOfRemoval(records, node);
    if (place) observer.disconnect();
  };
  const observer = new MutationObserver(note);
  observer.observe(document.body, { childList: true, subtree: true });
  return {
    place: () => {
      // The node may have gone in the very change asked about, whose records are not yet delivered.
      note(observer.takeRecords());
      return place;
    },
    stop: () => observer.disconnect(),
  };
}

/** The same within the dialog that holds the place, or the page. */
function focusWhereItStood(place: RemovalPlace, selector: string): void {
  const holder = place.parent instanceof Element ? place.parent.closest<HTMLElement>('[role="dialog"]') : null;
  focusAtPlace(holder ?? document.body, selector, place);
}


/**
 * Watches `container`: when the control focused in it is taken out and the focus fell to the page body, the
 * control of `selector` that now stands where it stood takes the focus (the container itself when none is left).
 * Returns the function that stops watching.
 */
export function keepFocusOnRemoval(container: HTMLElement, selector: string): () => void {
  let focused: Node | null = null;
  const onFocusIn = (event: FocusEvent) => {
    focused = event.target instanceof Node ? event.target : null;
  };
  const observer = new MutationObserver((records) => {
    const gone = focused;
    if (!gone || gone.isConnected) return;
    focused = null;
    const place = placeOfRemoval(records, gone);
    if (place && focusFallen()) focusAtPlace(container, selector, place);
  });
  container.addEventListener("focusin", onFocusIn);
  observer.observe(container, { childList: true, subtree: true });
  return () => {
    observer.disconnect();
    container.removeEventListener("focusin", onFocusIn);
  };
}

/**
 * Focuses `control` and, should a change still on its way take it out while it holds the focus, hands the focus
 * to what stands in its place. The watch ends once the control loses the focus by any other road.
 */
function focusAndFollow(control: HTMLElement, selector: string): void {
  const observer = new MutationObserver((records) => {
    if (control.isConnected) return;
    stop();
    const place = placeOfRemoval(records, control);
    if (place && focusFallen()) focusWhereItStood(place, selector);
  });
  const stop = () => {
    observer.disconnect();
    control.removeEventListener("blur", stop);
  };
  placeFocus(control);
  if (document.activeElement !== control) return;
  observer.observe(document.body, { childList: true, subtree: true });
  control.addEventListener("blur", stop);
}

/** What `returnFocusTo` gives: `give` hands the focus back once the work is over, `drop` stops watching without. */
export type FocusReturn = { give: () => void; drop: () => void };

/**
 * For a control that opened a dialog or menu whose work may take it out of the page (a deleted row's button, a
 * status that filters its row away): `give` focuses the control, or when it was taken out, the control of
 * `selector` now standing where it stood, in the dialog or page that held it.
 */
export function returnFocusTo(opener: HTMLElement, selector: string): FocusReturn {
  const removal = watchRemoval(opener);
  const give = () => {
    const place = removal.place();
    removal.stop();
    if (opener.isConnected) {
      focusAndFollow(opener, selector);
      return;
    }
    if (place && place.parent.isConnected && focusFallen()) focusWhereItStood(place, selector);
  };
  return { give, drop: removal.stop };
}
