import { Dialog } from "../../widgets/Dialog";

type DiscardPromptProps = { keep: () => void; discard: () => void };

/** Asks before unsaved work-order changes are thrown away. */
export function DiscardPrompt({ keep, discard }: DiscardPromptProps) {
  return (
    <Dialog title="Discard unsaved work order?" close={keep} className="work-order-discard">
      <div className="dialog-body">
        <p>Your work-order changes have not been saved.</p>
      </div>
      <div className="dialog-actions">
        <button type="button" onClick={keep}>
          Keep editing
        </button>
        <button type="button" className="primary" onClick={discard}>
          Discard changes
        </button>
      </div>
    </Dialog>
  );
}
