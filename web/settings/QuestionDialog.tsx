import { Dialog } from "../widgets/Dialog";

type QuestionProps = { title: string; text: string; stay: string; proceedLabel: string; cancel: () => void; proceed: () => void };

/** A yes-or-no question about leaving unsaved settings behind. */
export function QuestionDialog({ title, text, stay, proceedLabel, cancel, proceed }: QuestionProps) {
  return (
    <Dialog title={title} close={cancel}>
      <div className="dialog-body">
        <p>{text}</p>
      </div>
      <div className="dialog-actions">
        <button type="button" onClick={cancel}>
          {stay}
        </button>
        <button type="button" className="primary" onClick={proceed}>
          {proceedLabel}
        </button>
      </div>
    </Dialog>
  );
}
