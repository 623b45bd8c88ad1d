import type { ReactNode } from "react";
import { useSectionMoveFocus } from "../../widgets/useSectionMoveFocus";

type SectionedEditorFooterProps = {
  /** The total's class: each editor styles its own. */
  totalClass: string;
  total: ReactNode;
  close: () => void;
  section: number;
  setSection: (section: number) => void;
  /** Moves on to the next section; absent where there is none to move to. */
  next?: () => void;
  nextLabel: ReactNode;
  nextDisabled?: boolean;
  saveLabel: string;
  saveDisabled: boolean;
};

/** The foot of a sectioned editor: its grand total, then "Cancel", "Back", the next section and the save button. */
export function SectionedEditorFooter(props: SectionedEditorFooterProps) {
  const { totalClass, total, close, section, setSection, next, nextLabel, nextDisabled = false, saveLabel, saveDisabled } = props;
  const { row, move } = useSectionMoveFocus<HTMLDivElement>();
  return (
    <div className="dialog-actions request-footer" ref={row}>
      <span className={totalClass}>
        Grand total <strong>{total}</strong>
      </span>
      <button type="button" onClick={close}>
        Cancel
      </button>
      {section > 0 && (
        <button type="button" onClick={() => move(() => setSection(section - 1))}>
          Back
        </button>
      )}
      {next && (
        <button type="button" disabled={nextDisabled} onClick={() => move(next)}>
          {nextLabel}
        </button>
      )}
      <button type="submit" className="primary" disabled={saveDisabled}>
        {saveLabel}
      </button>
    </div>
  );
}
