import { useSectionMoveFocus } from "../widgets/useSectionMoveFocus";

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
