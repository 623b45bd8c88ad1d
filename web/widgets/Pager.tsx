// The bar of a pager's buttons. "Next" pressed on the last page but one, or
// "Previous" on the second, disables the very button that has the focus: the
// web engine would drop it to the page body, and the next Tab would start over
// from the top of the page. The focus goes instead to the nearest control of
// the bar that stays (the page number shown, or the button of the other way).
import { useLayoutEffect, useRef, type ReactNode } from "react";
import { placeFocus } from "./placeFocus";

const BAR_CONTROLS = "button, input, select, a[href]";

/** The control of `bar` nearest to `from` that can take the focus, the earlier of two as near; null when none is left. */
function nearestStaying(bar: HTMLElement, from: Element): HTMLElement | null {
  const controls = Array.from(bar.querySelectorAll<HTMLElement>(BAR_CONTROLS));
  const at = controls.indexOf(from as HTMLElement);
  let nearest: HTMLElement | null = null;
  let distance = Infinity;
  controls.forEach((control, index) => {
    if (control.matches(":disabled") || Math.abs(index - at) >= distance) return;
    nearest = control;
    distance = Math.abs(index - at);
  });
  return nearest;
}

export function Pager({ className, children }: { className: string; children: ReactNode }) {
  const bar = useRef<HTMLDivElement>(null);
  // After every drawing: a focused control of the bar that was just disabled hands the focus on before the engine drops it.
  useLayoutEffect(() => {
    const focused = document.activeElement;
    if (!bar.current || !focused || !bar.current.contains(focused) || !focused.matches(":disabled")) return;
    const next = nearestStaying(bar.current, focused);
    if (next) placeFocus(next);
  });
  return (
    <div className={className} ref={bar}>
      {children}
    </div>
  );
}
