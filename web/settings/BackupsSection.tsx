import { useEffect } from "react";
import { Download, ShieldCheck } from "lucide-react";
import type { Workspace } from "../rules/state/workspace";
import { AutomaticBackupsPanel } from "../widgets/backups/AutomaticBackupsPanel";
import { RestoreFileCard } from "../widgets/backups/RestoreFileCard";
import { RestoreQuestion } from "../widgets/backups/RestoreQuestion";
import type { Restore } from "../widgets/backups/useRestore";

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
      <RestoreFileCard restore={restore} />
      <p className="settings-note">
        Backups contain unencrypted business records and attachments. Keep them somewhere private. Moving a whole installation also
        needs its data folder; a portable backup does not carry the sign-in credentials.
      </p>
      <RestoreQuestion restore={restore} />
    </div>
  );
}
