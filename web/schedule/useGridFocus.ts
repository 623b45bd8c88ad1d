// The roving focus of a day grid: one day is in the tab order, the arrow keys,
// Home and End move it (within the grid) and the focus follows.
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { gridDayForKey } from "./calendarView";
import { placeFocus } from "../widgets/placeFocus";

export function useGridFocus(initial: string, first: string, last: string) {
  const [focused, setFocused] = useState(initial);
  const moved = useRef(false);
  const grid = useRef<HTMLDivElement>(null);
  const held = focused >= first && focused <= last ? focused : initial;

  useEffect(() => {
    if (!moved.current) return;
    moved.current = false;
    const day = grid.current?.querySelector<HTMLElement>(`[data-grid-day="${held}"]`);
    if (day) placeFocus(day);
  }, [held]);

  const onKeyDown = (event: KeyboardEvent<HTMLElement>, date: string) => {
    const rtl = document.documentElement.dir === "rtl";
    const next = gridDayForKey(event.key, date, first, last, rtl);
    if (next === null) return;
    event.preventDefault();
    moved.current = true;
    setFocused(next);
  };

  return { grid, focused: held, onKeyDown };
}
