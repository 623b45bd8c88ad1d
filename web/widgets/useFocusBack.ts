// A control disabled while the task it started runs loses the focus to the
// page body in the web engine: it gets it back once the task is over, unless
// the focus went somewhere else meanwhile.
import { useCallback, useEffect, useRef } from "react";
import { placeFocus } from "./placeFocus";

/** Gives what notes the focused control before a task that sets `busy` disables it. */
export function useFocusBack(busy: boolean): () => void {
  const held = useRef<HTMLElement | null>(null);
  useEffect(() => {
    const control = held.current;
    if (busy || !control) return;
    held.current = null;
    if (control.isConnected && (document.activeElement === null || document.activeElement === document.body)) placeFocus(control);
  }, [busy]);
  return useCallback(() => {
    held.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  }, []);
}
