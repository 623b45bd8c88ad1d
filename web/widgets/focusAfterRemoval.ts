// Where the focus goes when the focused control is taken out of a dialog (a
// removed skill, attachment or row): the control that now stands where it
// stood, else the last one before that place, so that the keyboard carries on
// from there instead of from the page body.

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

/** The control of `candidates` (in document order) to focus once the focused one left `place`; null when there is none. */
export function successorOf<T extends Node>(candidates: readonly T[], place: RemovalPlace): T | null {
  const index = candidates.findIndex((candidate) => atOrAfter(candidate, place));
  if (index >= 0) return candidates[index];
  return candidates.at(-1) ?? null;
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
    if (document.activeElement !== null && document.activeElement !== document.body) return;
    const record = records.find((candidate) => Array.from(candidate.removedNodes).some((node) => node.contains(gone)));
    if (!record || !record.target.isConnected) return;
    const place = { parent: record.target, next: record.nextSibling?.isConnected ? record.nextSibling : null };
    (successorOf(Array.from(container.querySelectorAll<HTMLElement>(selector)), place) ?? container).focus();
  });
  container.addEventListener("focusin", onFocusIn);
  observer.observe(container, { childList: true, subtree: true });
  return () => {
    observer.disconnect();
    container.removeEventListener("focusin", onFocusIn);
  };
}
