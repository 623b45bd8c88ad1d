// A refusal shown after a press can land outside the window: below a dialog's
// fold, behind its pinned button row, or at the top of a long page whose save
// button sits at the bottom. Each message line (role "alert", which also has
// it announced) that appears or changes after a press is scrolled into the part
// of each scrolling box that nothing pinned covers. Typing takes the press
// back, so a message shown while the user types never moves the page.
import { revealDistance, uncoveredSpan, type PinnedPart } from "./scrollReveal";

const ALERT = '[role="alert"]';

/** The message lines a batch of page changes adds or rewrites. */
export function changedAlerts(records: readonly MutationRecord[]): Set<Element> {
  const alerts = new Set<Element>();
  for (const record of records) {
    const target = record.target instanceof Element ? record.target : record.target.parentElement;
    const around = target?.closest(ALERT);
    if (around) alerts.add(around);
    for (const node of record.addedNodes) {
      if (!(node instanceof Element)) continue;
      if (node.matches(ALERT)) alerts.add(node);
      for (const inner of node.querySelectorAll(ALERT)) alerts.add(inner);
    }
  }
  return alerts;
}

const SCROLLING = new Set(["auto", "scroll"]);

/** A box's sticky parts among `siblings`, across from `target`, with the edge each is pinned to. */
function pinnedParts(siblings: readonly Element[], target: DOMRect): PinnedPart[] {
  const parts: PinnedPart[] = [];
  for (const sibling of siblings) {
    const style = getComputedStyle(sibling);
    if (style.position !== "sticky" || style.visibility === "hidden") continue;
    const box = sibling.getBoundingClientRect();
    if (box.height === 0 || box.right <= target.left || box.left >= target.right) continue;
    if (style.top !== "auto") parts.push({ edge: "start", offset: parseFloat(style.top), size: box.height });
    if (style.bottom !== "auto") parts.push({ edge: "end", offset: parseFloat(style.bottom), size: box.height });
  }
  return parts;
}

/** The elements beside each one of `path`, where sticky parts of the box around them sit. */
function besidePath(path: readonly Element[]): Element[] {
  return path.flatMap((element) => [...(element.parentElement?.children ?? [])].filter((sibling) => !path.includes(sibling)));
}

/** Which ways `box` scrolls: the root scrolls the window's way both ways. */
function scrollingAxes(box: Element, style: CSSStyleDeclaration): { down: boolean; sideways: boolean } {
  if (box === box.ownerDocument.documentElement) return { down: true, sideways: true };
  return { down: SCROLLING.has(style.overflowY), sideways: SCROLLING.has(style.overflowX) };
}

/** Scrolls `box` (the window for the root) so `element` lies whole in what the box's pinned parts leave uncovered. */
function revealIn(box: Element, axes: { down: boolean; sideways: boolean }, element: Element, path: readonly Element[]): void {
  const target = element.getBoundingClientRect();
  const root = box === box.ownerDocument.documentElement;
  const frame = root ? { top: 0, left: 0 } : box.getBoundingClientRect();
  const top = frame.top + box.clientTop;
  const left = frame.left + box.clientLeft;
  const rows = uncoveredSpan({ start: top, end: top + box.clientHeight }, pinnedParts(besidePath(path), target));
  const down = axes.down ? revealDistance({ start: target.top, end: target.bottom }, rows) : 0;
  const sideways = axes.sideways ? revealDistance({ start: target.left, end: target.right }, { start: left, end: left + box.clientWidth }) : 0;
  if (down === 0 && sideways === 0) return;
  // Each box scrolls the way its stylesheet says: the page smoothly unless less motion is asked for.
  const by: ScrollToOptions = { top: down, left: sideways };
  if (root) box.ownerDocument.defaultView?.scrollBy(by);
  else box.scrollBy(by);
}

/**
 * Brings `element` whole into view: in each box around it that scrolls, from
 * the innermost out, clear of that box's pinned parts, and last in the window,
 * clear of the top bar. A box fixed to the window ends the road: the window's
 * scroll does not move it.
 */
export function revealWhole(element: Element): void {
  const path: Element[] = [element];
  for (let box = element.parentElement; box; box = box.parentElement) {
    const style = getComputedStyle(box);
    const axes = scrollingAxes(box, style);
    if (axes.down || axes.sideways) {
      revealIn(box, axes, element, path);
      path.length = 0;
    }
    if (style.position === "fixed") return;
    path.push(box);
  }
}

/**
 * Starts revealing the message lines that follow a press in `root`; returns the stop.
 * The page is watched only from a press until its message shows or the user
 * types, so typing and the work between presses pay nothing for it.
 */
export function revealAlertsAfterPress(root: Document, reveal: (alert: Element) => void = revealWhole): () => void {
  let watching = false;
  const observer = new MutationObserver((records) => {
    const shown = [...changedAlerts(records)].filter((alert) => alert.textContent?.trim());
    if (shown.length === 0) return;
    stopWatching();
    for (const alert of shown) reveal(alert);
  });
  const press = () => {
    if (watching) return;
    observer.observe(root.body, { childList: true, characterData: true, subtree: true });
    watching = true;
  };
  function stopWatching() {
    observer.disconnect();
    watching = false;
  }
  root.addEventListener("click", press, true);
  root.addEventListener("submit", press, true);
  root.addEventListener("input", stopWatching, true);
  return () => {
    stopWatching();
    root.removeEventListener("click", press, true);
    root.removeEventListener("submit", press, true);
    root.removeEventListener("input", stopWatching, true);
  };
}
