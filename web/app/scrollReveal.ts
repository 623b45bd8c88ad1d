// How far a box that scrolls must move for a message inside it to be read
// whole. Its pinned parts (a dialog's header and button row, the top bar over
// the page) stay put while the content moves under them, so a message counts
// as shown only inside the stretch they leave uncovered, not inside the box.

/** A stretch along one axis, in the window's pixels, `start` before `end`. */
export type Span = { start: number; end: number };

/** A part pinned `offset` pixels in from one edge of its scrolling box, `size` pixels deep. */
export type PinnedPart = { edge: "start" | "end"; offset: number; size: number };

/** The room kept between a revealed message and the edge it came in by. */
export const REVEAL_GAP = 12;

/** The stretch of a scrolling box's `port` that its pinned parts leave uncovered. */
export function uncoveredSpan(port: Span, pinned: readonly PinnedPart[]): Span {
  let { start, end } = port;
  for (const part of pinned) {
    if (part.edge === "start") start = Math.max(start, port.start + part.offset + part.size);
    else end = Math.min(end, port.end - part.offset - part.size);
  }
  return { start, end };
}

/**
 * How far to scroll (positive on, negative back) for `target` to lie whole in
 * `view`, `gap` clear of the edge it comes in by where there is room for it;
 * nothing when it already lies whole in `view`. A target longer than `view`
 * shows its start.
 */
export function revealDistance(target: Span, view: Span, gap = REVEAL_GAP): number {
  if (target.start >= view.start && target.end <= view.end) return 0;
  const startToStart = target.start - view.start;
  if (target.start < view.start) return Math.min(Math.max(startToStart - gap, target.end - view.end), startToStart);
  return Math.min(target.end - view.end + gap, startToStart);
}
