import { ForwardArrow } from "./ForwardArrow";
import { useSectionMoveFocus } from "./useSectionMoveFocus";

type SectionDialogActionsProps = {
  close: () => void;
  next?: () => void;
  saveLabel: string;
  disabled?: boolean;
};

/** The buttons under a sectioned editor: cancel, move on, and submit. */
export function SectionDialogActions({ close, next, saveLabel, disabled = false }: SectionDialogActionsProps) {
  const { row, move } = useSectionMoveFocus<HTMLDivElement>();
  return (
    <div className="dialog-actions" ref={row}>
      <button type="button" onClick={() => close()}>
        Cancel
      </button>
      {next && (
        <button type="button" onClick={() => move(next)}>
          Next Section <ForwardArrow />
        </button>
      )}
      <button type="submit" className="primary" disabled={disabled}>
        {saveLabel} ✓
      </button>
    </div>
  );
}
