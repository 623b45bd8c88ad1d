// The window swaps whole screens on the sign-in road (sign-in, master
// password, the recovery screen, company setup, the workspace) and takes out
// the control that held the focus with the screen it stood on: the new
// screen's heading takes the focus, so that the keyboard starts where the
// owner starts. Whatever else a removal handed the focus to meanwhile (the
// notice at the bottom of the window, which outlives screens) gives it up; a
// dialog the new screen opened over itself (the getting-started guide) keeps it.
import { useEffect, useRef } from "react";
import { focusScreenHeading } from "../widgets/focusAfterDismiss";

/** Focuses the heading of the screen named `screen` whenever it changes, unless a dialog it opened holds the focus. */
export function useScreenStartFocus(screen: string): void {
  const shown = useRef(screen);
  useEffect(() => {
    if (shown.current === screen) return;
    shown.current = screen;
    if (!document.activeElement?.closest('[role="dialog"]')) focusScreenHeading();
  }, [screen]);
}
