import { useEffect, useRef, type ReactNode } from "react";
import { X } from "lucide-react";
import { isInnermostDialog, pushDialog, removeDialog } from "./dialogStack";
import { focusScreenHeading } from "./focusAfterDismiss";
import { FOCUSABLE_CONTROLS, keepFocusOnRemoval, returnFocusTo } from "./focusAfterRemoval";
import { isDrawn } from "./isDrawn";
import { focusFallen, placeFocus } from "./placeFocus";
import { ownersControl } from "./useFocusBack";

type DialogProps = { title: string; close: () => void; className?: string; children?: ReactNode };

/**
 * Keeps Tab and Shift+Tab inside the dialog, wrapping at either end of its drawn controls; a focus outside it (fallen
 * to the page body with a control taken out) comes back in at the end the key goes to.
 */
function trapTab(event: KeyboardEvent, dialog: HTMLElement): void {
  const focusable = Array.from(dialog.querySelectorAll<HTMLElement>(FOCUSABLE_CONTROLS)).filter(isDrawn);
  if (focusable.length === 0) return;
  const first = focusable[0];
  const last = focusable[focusable.length - 1];
  const active = document.activeElement;
  if (!active || !dialog.contains(active)) {
    event.preventDefault();
    placeFocus(event.shiftKey ? last : first);
  } else if (event.shiftKey && (active === first || active === dialog)) {
    event.preventDefault();
    placeFocus(last);
  } else if (!event.shiftKey && active === last) {
    event.preventDefault();
    placeFocus(first);
  }
}


/** A modal dialog with a focus trap that also keeps the focus when its control is removed; Escape closes the innermost open dialog. */
export function Dialog({ title, close, className = "", children }: DialogProps) {
  const dialogRef = useRef<HTMLDivElement>(null);
  const closeRef = useRef(close);
  closeRef.current = close;

  useEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return;
    // The control that opened the dialog has the focus back, even while it waits for the task that opens it to end.
    const opener = ownersControl();
    const focusBack = opener ? returnFocusTo(opener, FOCUSABLE_CONTROLS) : null;
    pushDialog(dialog);
    placeFocus(dialog);

    const onKeyDown = (event: KeyboardEvent) => {
      if (!isInnermostDialog(dialog)) return;
      if (event.key === "Escape") {
        event.preventDefault();
        event.stopPropagation();
        closeRef.current();
      } else if (event.key === "Tab") {
        trapTab(event, dialog);
      }
    };
    document.addEventListener("keydown", onKeyDown);
    const stopKeepingFocus = keepFocusOnRemoval(dialog, FOCUSABLE_CONTROLS);

    return () => {
      stopKeepingFocus();
      document.removeEventListener("keydown", onKeyDown);
      removeDialog(dialog);
      focusBack?.give();
      // Opened from the page body, or its opener gone with nothing in its place: the screen's heading.
      if (focusFallen()) focusScreenHeading();
    };
  }, []);

  return (
    <div className="overlay">
      <div
        ref={dialogRef}
        className={`dialog ${className}`.trim()}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        tabIndex={-1}
      >
        <header>
          <div>
            <span className="eyebrow">QUORIN / WORKSPACE</span>
            <h2>{title}</h2>
          </div>
          <button type="button" className="icon" aria-label="Close dialog" onClick={() => close()}>
            <X size={18} />
          </button>
        </header>
        {children}
      </div>
    </div>
  );
}
