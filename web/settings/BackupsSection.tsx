import { useEffect } from "react";
import { Download, ShieldCheck, Upload } from "lucide-react";
import type { Workspace } from "../rules/workspace";
import { AutomaticBackupsPanel } from "./AutomaticBackupsPanel";
import { MessageLine } from "../widgets/MessageLine";
import { RestoreQuestion } from "./RestoreQuestion";
import { RESTORE_FILE_ID, RESTORE_FILE_MESSAGE_ID, type Restore } from "./useRestore";

type BackupsProps = { workspace: Workspace; notify: (text: string) => void; restore: Restore; draftDirty: boolean };

export function BackupsSection({ workspace, notify, restore, draftDirty }: BackupsProps) {
  // The restore is kept while the settings page is shown; a refused file's message is not, once the section is left.
  const { clearFileMessage } = restore;
  useEffect(() => clearFileMessage, [clearFileMessage]);
  return (
    <div className="settings-fields">
      <AutomaticBackupsPanel workspace={workspace} notify={notify} onRestore={restore.offer} taskStarted={clearFileMessage} />
      <div className="settings-card settings-export">
        <div>
          <h3>A copy you can keep</h3>
          <p className="settings-hint">Export records, relationships, business settings, photos, signatures, client passes and saved service reports.</p>
        </div>
        <button type="button" className="primary" onClick={() => void restore.exportBackup()}>
          <Download size={15} aria-hidden="true" />
          Export local backup
        </button>
        <ul className="settings-scope">
          <li>
            <ShieldCheck size={15} aria-hidden="true" /> Saved business records &amp; reports
          </li>
          <li>
            <ShieldCheck size={15} aria-hidden="true" /> Passwords and sign-in sessions are not included
          </li>
        </ul>
        {draftDirty && <p className="settings-note">Exports include saved settings. Save your draft first if you want those changes in the backup.</p>}
      </div>
      <div className="settings-card settings-restore">
        <h3>Restore a workspace backup</h3>
        <p className="settings-hint">
          A restore replaces this business’s saved workspace. Export a current backup first. Invalid backups leave your records unchanged.
        </p>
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
      <p className="settings-note">
        Backups contain unencrypted business records and attachments. Keep them somewhere private. Moving a whole installation also
        needs its data folder; a portable backup does not carry the sign-in credentials.
      </p>
      <RestoreQuestion restore={restore} />
    </div>
  );
}
