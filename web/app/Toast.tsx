import { useRef } from "react";
import { Check, X } from "lucide-react";
import { focusAfterDismiss } from "../widgets/focusAfterDismiss";

/** The notice at the bottom of the window; dismissed, it gives the focus back to where the owner came from. */
export function Toast({ notice, dismiss }: { notice: string; dismiss: () => void }) {
  const cameFrom = useRef<Element | null>(null);
  return (
    <div className="toast" role="status">
      <Check size={17} aria-hidden="true" />
      <span>{notice}</span>
      <button
        type="button"
        className="icon"
        aria-label="Dismiss notification"
        onFocus={(event) => {
          if (event.relatedTarget) cameFrom.current = event.relatedTarget;
        }}
        onClick={(event) => {
          if (document.activeElement === event.currentTarget) focusAfterDismiss(cameFrom.current);
          dismiss();
        }}
      >
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
