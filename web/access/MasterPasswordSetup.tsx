import { useState, type FormEvent } from "react";
import { checkRefusal, messageOf } from "../rules/values/failure";
import { MIN_PASSWORD_LENGTH, passwordLongEnough } from "../rules/values/passwords";
import { LockKeyhole, ShieldCheck } from "lucide-react";
import { Brand } from "../widgets/Brand";
import { titleBarHandlers } from "../platform/windowCommands";
import { WindowControls } from "../widgets/WindowControls";
import type { SetupProps } from "./accessTypes";
import type { Workspace } from "../rules/state/workspace";
import { PasswordInput } from "./PasswordInput";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { useMessageLine } from "../widgets/useMessageLine";
import { MessageLine } from "../widgets/MessageLine";
import { backend } from "../widgets/backend";
import "./access.css";

const MESSAGE_ID = "master-password-message";
const PASSWORD_ID = "master-password";
const CONFIRM_ID = "master-password-confirm";

/** The first master password, which opens the workspace offline from then on. */
export function MasterPasswordSetup({ workspace, done, logout, signOutError = "", signOutErrorTurn = 0 }: SetupProps) {
  const [password, setPassword] = useState("");
  const [confirm, setConfirm] = useState("");
  const [showPassword, setShowPassword] = useState(false);
  const errorLine = useMessageLine();
  const [error, setError, errorTurn] = errorLine;
  const [saving, setSaving] = useState(false);
  const refuse = useFieldRefusal(MESSAGE_ID, errorLine, { password: PASSWORD_ID, confirm: CONFIRM_ID });

  async function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    setError("");
    if (!passwordLongEnough(password)) return refuse(checkRefusal("Master password must be at least 8 characters long.", "password"));
    if (password !== confirm) return refuse(checkRefusal("Master passwords do not match.", "confirm"));
    setSaving(true);
    try {
      done(await backend().request<Workspace>("master-password", { password, confirm }));
    } catch (failure) {
      setError(messageOf(failure, "Unable to complete operation"));
    } finally {
      setSaving(false);
    }
  }

  return (
    <main className="auth-form-side" {...titleBarHandlers}>
      <div className="auth-window-bar">
        <WindowControls />
      </div>
      <form className="auth-form" noValidate onSubmit={submit}>
        <Brand />
        <LockKeyhole className="access-icon" size={30} aria-hidden="true" />
        <h2>Create your offline Master Password</h2>
        <p>
          This workspace is locked to <b>{workspace.email}</b>. Create a master password so you can sign in anytime offline
          without internet access.
        </p>
        <PasswordInput
          id={PASSWORD_ID}
          label="Master password"
          shown={showPassword}
          toggle={() => setShowPassword((shown) => !shown)}
          value={password}
          onChange={(event) => {
            setPassword(event.target.value);
            setError("");
          }}
          minLength={MIN_PASSWORD_LENGTH}
          autoComplete="new-password"
          placeholder="At least 8 characters"
        />
        <PasswordInput
          id={CONFIRM_ID}
          label="Confirm master password"
          shown={showPassword}
          value={confirm}
          onChange={(event) => {
            setConfirm(event.target.value);
            setError("");
          }}
          autoComplete="new-password"
          placeholder="Re-enter master password"
        />
        <p className="settings-callout">
          <ShieldCheck size={18} aria-hidden="true" />
          Only this single admin account can access this installation.
        </p>
        <MessageLine message={error || signOutError} turn={error ? `form-${errorTurn}` : `sign-out-${signOutErrorTurn}`} id={MESSAGE_ID} reserved />
        <button type="submit" className="primary">
          {saving ? "Saving…" : "Save Master Password and continue"}
        </button>
        <button type="button" disabled={saving} onClick={logout}>
          Sign out
        </button>
      </form>
    </main>
  );
}
