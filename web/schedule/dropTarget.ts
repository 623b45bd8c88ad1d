// A day that takes a dragged unscheduled task: it marks itself while a drag is
// over it and hands the dragged key and its date to the screen on a drop.
import type { DragEvent } from "react";

export const VISIT_DRAG_TYPE = "application/x-quorin-visit";
const ACTIVE_MARK = "data-drop-active";

export type DropVisit = (key: string, date: string) => void;

/** The key a drag carries: under the calendar's own type, else as plain text. */
function draggedKey(data: Pick<DataTransfer, "getData">): string {
  return data.getData(VISIT_DRAG_TYPE) || data.getData("text/plain");
}

/** The drag handlers of a drop target for a date. */
export function dropTargetProps(date: string, drop: DropVisit) {
  return {
    "data-date": date,
    onDragOver(event: DragEvent<HTMLElement>) {
      event.preventDefault();
      event.dataTransfer.dropEffect = "move";
      event.currentTarget.setAttribute(ACTIVE_MARK, "true");
    },
    onDragLeave(event: DragEvent<HTMLElement>) {
      event.currentTarget.removeAttribute(ACTIVE_MARK);
    },
    onDrop(event: DragEvent<HTMLElement>) {
      event.preventDefault();
      event.stopPropagation();
      event.currentTarget.removeAttribute(ACTIVE_MARK);
      drop(draggedKey(event.dataTransfer), date);
    },
  };
}

/** Starts dragging a task: its key under both types, to be moved. */
export function startDrag(event: DragEvent<HTMLElement>, key: string): void {
  event.dataTransfer.setData(VISIT_DRAG_TYPE, key);
  event.dataTransfer.setData("text/plain", key);
  event.dataTransfer.effectAllowed = "move";
}
