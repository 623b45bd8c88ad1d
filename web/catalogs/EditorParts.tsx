import { useSectionMoveFocus } from "../widgets/useSectionMoveFocus";

type EditorMessageProps = {
  message: string;
  /** The message line's turn: a new one draws the line anew, the same message included. */
  turn: number;
  id?: string;
  wide?: boolean;
};

/** The editor's one message line, when there is a message. */
export function EditorMessage({ message, turn, id, wide = false }: EditorMessageProps) {
  if (!message) return null;
  return (
    <p key={turn} className={wide ? "error wide-cell" : "error"} id={id} role="alert">
      {message}
    </p>
  );
}

type EditorActionsProps = { close: () => void; next?: () => void; saveLabel: string; saving: boolean };

/** "Cancel", "Next Section" when there is one, and the save button, ignored while saving. */
export function EditorActions({ close, next, saveLabel, saving }: EditorActionsProps) {
  const { row, move } = useSectionMoveFocus<HTMLDivElement>();
  return (
    <div className="dialog-actions" ref={row}>
      <button type="button" onClick={close}>
        Cancel
      </button>
      {next && (
        <button type="button" onClick={() => move(next)}>
          Next Section
        </button>
      )}
      <button type="submit" className="primary" disabled={saving}>
        {saveLabel}
      </button>
    </div>
  );
}
