import { Upload } from "lucide-react";
import { MessageLine } from "../MessageLine";
import { RESTORE_FILE_ID, RESTORE_FILE_MESSAGE_ID, type Restore } from "./useRestore";
import "../settingsCards.css";
import "./backups.css";

const EXPORT_FIRST_HINT =
  "A restore replaces this business’s saved workspace. Export a current backup first. Invalid backups leave your records unchanged.";

/** "Restore a workspace backup": a backup file chosen from the computer, offered to the restore question. */
export function RestoreFileCard({ restore, hint = EXPORT_FIRST_HINT }: { restore: Restore; hint?: string }) {
  return (
    <div className="settings-card settings-restore">
      <h3>Restore a workspace backup</h3>
      <p className="settings-hint">{hint}</p>
      <label className="settings-upload">
        <Upload size={22} aria-hidden="true" />
        <b>Choose an QUORIN backup</b>
        <small>JSON backup · up to 120 MB</small>
        <input
          type="file"
          id={RESTORE_FILE_ID}
          className="sr-only"
          aria-label="Restore backup file"
          accept=".json,application/json"
          disabled={restore.restoring}
          onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = "";
            if (file) void restore.chooseFile(file);
          }}
        />
      </label>
      <MessageLine message={restore.fileMessage} turn={restore.fileMessageTurn} id={RESTORE_FILE_MESSAGE_ID} />
    </div>
  );
}
