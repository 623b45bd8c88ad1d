type SectionDialogActionsProps = {
  close: () => void;
  next?: () => void;
  saveLabel: string;
  disabled?: boolean;
};

/** The buttons under a sectioned editor: cancel, move on, and submit. */
export function SectionDialogActions({ close, next, saveLabel, disabled = false }: SectionDialogActionsProps) {
  return (
    <div className="dialog-actions">
      <button type="button" onClick={() => close()}>
        Cancel
      </button>
      {next && (
        <button type="button" onClick={() => next()}>
          Next Section →
        </button>
      )}
      <button type="submit" className="primary" disabled={disabled}>
        {saveLabel} ✓
      </button>
    </div>
  );
}
