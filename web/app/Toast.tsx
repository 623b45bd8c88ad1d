import { useLayoutEffect, useRef } from "react";
import { Check, CircleAlert, X } from "lucide-react";
import type { NoticeKind } from "../widgets/notify";
import { focusAfterDismiss } from "../widgets/focusAfterDismiss";

type ToastProps = { text: string; kind: NoticeKind; dismiss: () => void };

/**
 * The notice at the bottom of the window: a tick for work done, a warning mark for work that failed. Dismissed
 * (by its button or Escape), its time up, or replaced by the next notice, it gives a focus it held back to where
 * the owner came from.
 */
export function Toast({ text, kind, dismiss }: ToastProps) {
  const toastRef = useRef<HTMLDivElement>(null);
  const cameFrom = useRef<Element | null>(null);
  useLayoutEffect(() => {
    const toast = toastRef.current;
    // Run as the notice leaves, while it is still in the page: the focus it holds is about to fall to the body.
    return () => {
      if (toast?.contains(document.activeElement)) focusAfterDismiss(cameFrom.current);
    };
  }, []);
  const Mark = kind === "failed" ? CircleAlert : Check;
  return (
    <div ref={toastRef} className={kind === "failed" ? "toast failed" : "toast"} role="status">
      <Mark size={17} aria-hidden="true" />
      <span>{text}</span>
      <button
        type="button"
        className="icon"
        aria-label="Dismiss notification"
        onFocus={(event) => {
          if (event.relatedTarget) cameFrom.current = event.relatedTarget;
        }}
        onKeyDown={(event) => {
          if (event.key !== "Escape") return;
          event.preventDefault();
          dismiss();
        }}
        onClick={dismiss}
      >
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
