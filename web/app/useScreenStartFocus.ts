// The window swaps whole screens on the sign-in road (sign-in, master
// password, company setup, the workspace) and takes out the control that held
// the focus with the screen it stood on: the new screen's heading takes the
// focus, so that the keyboard starts where the owner starts.
import { useEffect, useRef } from "react";
import { focusScreenHeading } from "../widgets/focusAfterDismiss";

/** Focuses the heading of the screen named `screen` whenever it changes and the focus fell to the page body. */
export function useScreenStartFocus(screen: string): void {
  const shown = useRef(screen);
  useEffect(() => {
    if (shown.current === screen) return;
    shown.current = screen;
    if (document.activeElement === null || document.activeElement === document.body) focusScreenHeading();
  }, [screen]);
}
