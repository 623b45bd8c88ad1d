/** Distances of the suggestion list, in CSS pixels. */
const VIEWPORT_MARGIN = 12;
const EDGE_GAP = 8;
const ANCHOR_GAP = 5;
const MIN_HEIGHT = 60;
const MAX_HEIGHT = 280;

export type AnchorBox = { top: number; bottom: number; left: number; width: number };
export type Viewport = { width: number; height: number };

export type PopupPlacement = {
  direction: "up" | "down";
  left: number;
  width: number;
  maxHeight: number;
  /** Distance from the viewport's top (opening down) or bottom (opening up). */
  top?: number;
  bottom?: number;
};

/** Where a suggestion list sits beside its input box: on the roomier side, inside the window. */
export function placePopup(box: AnchorBox, viewport: Viewport): PopupPlacement {
  const below = viewport.height - box.bottom - VIEWPORT_MARGIN;
  const above = box.top - VIEWPORT_MARGIN;
  const direction = above > below ? "up" : "down";
  const room = direction === "up" ? above : below;
  const maxHeight = Math.min(MAX_HEIGHT, Math.max(MIN_HEIGHT, room));
  const left = Math.max(EDGE_GAP, Math.min(box.left, viewport.width - box.width - EDGE_GAP));
  const width = Math.min(box.width, viewport.width - 2 * EDGE_GAP);
  return direction === "up"
    ? { direction, left, width, maxHeight, bottom: viewport.height - box.top + ANCHOR_GAP }
    : { direction, left, width, maxHeight, top: box.bottom + ANCHOR_GAP };
}
