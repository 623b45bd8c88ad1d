import { useEffect, useRef } from "react";
import { Dialog } from "../../widgets/Dialog";
import { placeFocus } from "../../widgets/placeFocus";

/** Asks before an edited request is closed: keep editing (focused) or discard the draft. */
export function DiscardPrompt({ keep, discard }: { keep: () => void; discard: () => void }) {
  const keepRef = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (keepRef.current) placeFocus(keepRef.current);
  }, []);
  return (
    <Dialog title="Discard unsaved request?" close={keep} className="request-discard-dialog">
      <div className="dialog-body">
        <p>Your changes have not been saved. Keep editing, or discard this draft. Saved customer and catalog records will stay unchanged.</p>
      </div>
      <div className="dialog-actions">
        <button type="button" className="danger" onClick={discard}>
          Discard changes
        </button>
        <button type="button" ref={keepRef} className="primary" onClick={keep}>
          Keep editing
        </button>
      </div>
    </Dialog>
  );
}
