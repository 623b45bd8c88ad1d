import { Check, X } from "lucide-react";

/** The notice at the bottom of the window. */
export function Toast({ notice, dismiss }: { notice: string; dismiss: () => void }) {
  return (
    <div className="toast" role="status">
      <Check size={17} aria-hidden="true" />
      <span>{notice}</span>
      <button type="button" className="icon" aria-label="Dismiss notification" onClick={dismiss}>
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
