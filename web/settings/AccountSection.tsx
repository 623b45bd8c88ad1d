import { useState } from "react";
import { KeyRound, LogOut } from "lucide-react";
import type { Workspace } from "../rules/state/workspace";
import { MIN_PASSWORD_LENGTH } from "../rules/values/passwords";
import { OwnerAvatar } from "../widgets/OwnerAvatar";
import { MessageLine } from "../widgets/MessageLine";
import { QuestionDialog } from "./QuestionDialog";
import { PASSWORD_FIELD_IDS, PASSWORD_MESSAGE_ID, type PasswordChange } from "./usePasswordChange";

type AccountProps = { workspace: Workspace; password: PasswordChange; draftDirty: boolean; logout: () => Promise<void> };

const PASSWORD_FIELDS = [
  ["current", "Current password", "current-password", 1],
  ["password", "New password", "new-password", MIN_PASSWORD_LENGTH],
  ["confirm", "Confirm new password", "new-password", MIN_PASSWORD_LENGTH],
] as const;

export function AccountSection({ workspace, password, draftDirty, logout }: AccountProps) {
  const [asking, setAsking] = useState(false);
  return (
    <div className="settings-fields">
      <div className="settings-card settings-account-card">
        <span className="avatar settings-account-avatar">
          <OwnerAvatar workspace={workspace} />
        </span>
        <div>
          <b>{workspace.owner}</b>
          <small dir="ltr">{workspace.email}</small>
        </div>
        <span className="badge">Workspace owner</span>
      </div>
      <form
        className="settings-card settings-password"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          void password.submit();
        }}
      >
        <h3>
          <KeyRound size={18} aria-hidden="true" /> Change password
        </h3>
        <p className="settings-hint">Use at least eight characters. Changing your password signs out other sessions; this workspace stays open.</p>
        <div className="form-grid">
          {PASSWORD_FIELDS.map(([key, label, autoComplete, minLength]) => (
            <label key={key} className="field">
              <span>{label}</span>
              <input
                id={PASSWORD_FIELD_IDS[key]}
                type={password.shown ? "text" : "password"}
                dir="ltr"
                required
                minLength={minLength}
                autoComplete={autoComplete}
                value={password.form[key]}
                onChange={(event) => password.edit(key, event.target.value)}
              />
            </label>
          ))}
        </div>
        <label className="settings-check">
          <input type="checkbox" checked={password.shown} onChange={(event) => password.setShown(event.target.checked)} />
          Show passwords
        </label>
        <MessageLine message={password.message} turn={password.messageTurn} id={PASSWORD_MESSAGE_ID} />
        <MessageLine message={password.success} turn={password.successTurn} role="status" tone="success" />
        <div className="actions">
          <button type="submit" className="primary" disabled={password.saving}>
            {password.saving ? "Saving…" : "Change password"}
          </button>
        </div>
      </form>
      <div className="settings-card settings-sign-out">
        <div>
          <h3>Sign out of this workspace</h3>
          <p className="settings-hint">Your saved work stays on this computer. Sign in again to continue.</p>
        </div>
        <button type="button" onClick={() => (draftDirty ? setAsking(true) : void logout())}>
          <LogOut size={15} aria-hidden="true" />
          Sign out
        </button>
      </div>
      <p className="settings-note">This account uses local sign-in. Google sign-in and email password recovery are not available.</p>
      {asking && (
        <QuestionDialog
          title="Sign out without saving?"
          text="You have unsaved settings. Stay here to save them, or sign out and discard this draft. Saved records will be kept."
          stay="Keep editing"
          proceedLabel="Sign out"
          cancel={() => setAsking(false)}
          proceed={() => {
            setAsking(false);
            void logout();
          }}
        />
      )}
    </div>
  );
}
