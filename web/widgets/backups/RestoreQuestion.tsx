import { Dialog } from "../Dialog";
import { backupBusinessName } from "./restoreFile";
import type { Restore } from "./useRestore";
import "../settingsCards.css";
import "./backups.css";
import { MessageLine } from "../MessageLine";

/** "Replace this workspace?": the confirmation in front of every restore; its export is left out where nothing can be exported. */
export function RestoreQuestion({ restore, canExport = true }: { restore: Restore; canExport?: boolean }) {
  const { candidate, confirmed, restoring } = restore;
  if (!candidate) return null;
  return (
    <Dialog title="Replace this workspace?" close={restore.cancel} className="settings-restore-dialog">
      <div className="dialog-body">
        <p>
          <b dir="auto">{candidate.name}</b>
        </p>
        <p>
          Business in backup: <b dir="auto">{backupBusinessName(candidate)}</b>
        </p>
        <p>This replaces the current business’s records, reports and settings, including any unsaved draft.</p>
        <p>This cannot be undone without another backup.</p>
        {canExport && (
          <button type="button" disabled={restoring} onClick={() => void restore.exportFirst()}>
            Export current workspace first
          </button>
        )}
        <label className="settings-check">
          <input type="checkbox" checked={confirmed} disabled={restoring} onChange={(event) => restore.setConfirmed(event.target.checked)} />
          I have kept a backup and want to replace this workspace.
        </label>
        <MessageLine message={restore.dialogMessage} turn={restore.dialogMessageTurn} role="status" tone={restore.dialogKind === "done" ? "success" : "error"} />
      </div>
      <div className="dialog-actions">
        <button type="button" disabled={restoring} onClick={restore.cancel}>
          Cancel
        </button>
        <button type="button" className="primary" disabled={!confirmed || restoring} onClick={() => void restore.restore()}>
          {restoring ? "Restoring…" : "Restore backup"}
        </button>
      </div>
    </Dialog>
  );
}
