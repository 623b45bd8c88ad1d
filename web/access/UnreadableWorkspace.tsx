import { DatabaseBackup } from "lucide-react";
import type { Workspace } from "../rules/state/workspace";
import { Brand } from "../widgets/Brand";
import { MessageLine } from "../widgets/MessageLine";
import { titleBarHandlers } from "../platform/windowCommands";
import { WindowControls } from "../widgets/WindowControls";
import { AutomaticBackupsPanel } from "../widgets/backups/AutomaticBackupsPanel";
import { RestoreFileCard } from "../widgets/backups/RestoreFileCard";
import { RestoreQuestion } from "../widgets/backups/RestoreQuestion";
import { useRestore } from "../widgets/backups/useRestore";
import type { SetupProps } from "./accessTypes";
import "./access.css";

const SIGN_OUT_MESSAGE_ID = "unreadable-workspace-message";
const RESTORE_HINT = "A restore puts a backup copy in place of the stored workspace that cannot be read. Invalid backups leave it unchanged.";

type UnreadableProps = SetupProps & {
  /** The backend's text saying why the stored state cannot be read. */
  reason: string;
  notify: (text: string) => void;
};

/**
 * In place of a workspace whose stored state cannot be read: why, the saved copies and a backup file to restore from,
 * and the sign-out. Nothing of the workspace is drawn and nothing is saved; a restore brings the workspace back.
 */
export function UnreadableWorkspace({ workspace, reason, done, notify, logout, signOutError = "", signOutErrorTurn = 0 }: UnreadableProps) {
  const restore = useRestore({ notify, restored: (restored: Workspace) => done(restored) });
  return (
    <main className="auth-form-side" {...titleBarHandlers}>
      <div className="auth-window-bar">
        <WindowControls />
      </div>
      <div className="auth-form unreadable-workspace">
        <Brand />
        <DatabaseBackup className="access-icon" size={30} aria-hidden="true" />
        <h2>Restore your workspace</h2>
        <p className="unreadable-workspace-reason" role="alert">
          {reason}
        </p>
        <AutomaticBackupsPanel workspace={workspace} notify={notify} onRestore={restore.offer} copiesOnly taskStarted={restore.clearFileMessage} />
        <RestoreFileCard restore={restore} hint={RESTORE_HINT} />
        <MessageLine message={signOutError} turn={signOutErrorTurn} id={SIGN_OUT_MESSAGE_ID} />
        <button type="button" className="unreadable-workspace-sign-out" onClick={logout}>
          Sign out
        </button>
      </div>
      <RestoreQuestion restore={restore} canExport={false} />
    </main>
  );
}
