import { useState, type ChangeEvent, type FormEvent } from "react";
import { checkRefusal, messageOf } from "../rules/values/failure";
import { Brand } from "../widgets/Brand";
import { Field } from "../widgets/Field";
import { titleBarHandlers } from "../platform/windowCommands";
import { WindowControls } from "../widgets/WindowControls";
import type { SetupProps } from "./accessTypes";
import type { Workspace } from "../rules/state/workspace";
import { ContactNumberField } from "./ContactNumberField";
import { parseContactNumber } from "./contactNumber";
import { isAcceptedLogo, LOGO_REFUSED, LOGO_TYPES, readLogo } from "./logoFile";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";
import { MessageLine } from "../widgets/MessageLine";
import { ForwardArrow } from "../widgets/ForwardArrow";
import { backend } from "../widgets/backend";
import "./access.css";

const MESSAGE_ID = "company-setup-message";
const LOGO_ID = "company-setup-logo";
const CONTACT_NUMBER_ID = "company-setup-contact-number";
const FIELD_IDS = { logo: LOGO_ID, contactNumber: CONTACT_NUMBER_ID };

const settingText = (workspace: Workspace, key: string): string => {
  const value = workspace.state?.settings?.[key];
  return typeof value === "string" ? value : "";
};

/** The company profile that a Google-created workspace confirms before it opens. */
export function CompanySetup({ workspace, done, logout, signOutError = "", signOutErrorTurn = 0 }: SetupProps) {
  const [logo, setLogo] = useState(() => settingText(workspace, "logo"));
  const errorLine = useMessageLine();
  const [error, setError, errorTurn] = errorLine;
  const [busy, setBusy] = useState(false);
  const refuse = useFieldRefusal(MESSAGE_ID, errorLine, FIELD_IDS);
  // The logo and Save are disabled while a logo is read or the profile sent:
  // the focus comes back to the one pressed.
  const holdFocus = useFocusBack(busy);
  // A message speaks of the profile as it was sent: an edit takes it away.
  const edited = () => setError("");

  async function chooseLogo(event: ChangeEvent<HTMLInputElement>) {
    const input = event.currentTarget;
    const file = input.files?.[0];
    if (!file) return;
    if (!isAcceptedLogo(file)) {
      refuse(checkRefusal(LOGO_REFUSED, "logo"));
      input.value = "";
      return;
    }
    holdFocus();
    setBusy(true);
    try {
      setLogo(await readLogo(file));
      setError("");
    } catch (failure) {
      refuse(checkRefusal(messageOf(failure, LOGO_REFUSED), "logo"));
    } finally {
      setBusy(false);
    }
  }

  async function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const data = new FormData(event.currentTarget);
    let phone: string;
    try {
      phone = parseContactNumber(data);
    } catch (failure) {
      refuse(checkRefusal(messageOf(failure, "Unable to complete operation"), "contactNumber"));
      return;
    }
    holdFocus();
    setBusy(true);
    setError("");
    try {
      const body = {
        name: String(data.get("companyName") ?? "").trim(),
        address: String(data.get("companyAddress") ?? "").trim(),
        phone,
        logo,
      };
      done(await backend().request<Workspace>("company/setup", body));
    } catch (failure) {
      setError(messageOf(failure, "Unable to complete operation"));
    } finally {
      setBusy(false);
    }
  }

  return (
    <main className="access-page">
      <header className="access-bar" {...titleBarHandlers}>
        <Brand />
        <button type="button" disabled={busy} onClick={logout}>
          Sign out
        </button>
        <WindowControls />
      </header>
      <section className="access-stage">
        <form className="auth-form access-card" onSubmit={submit}>
          <h2>Company profile</h2>
          <p>These details will appear in your Quorin portal organization.</p>
          <div className="form-grid">
            <Field label="Company name" wide>
              <input name="companyName" required maxLength={120} defaultValue={settingText(workspace, "name")} onChange={edited} />
            </Field>
            <Field label="Business address" wide>
              <textarea name="companyAddress" rows={2} required maxLength={300} defaultValue={settingText(workspace, "address")} onChange={edited} />
            </Field>
            <ContactNumberField required numberId={CONTACT_NUMBER_ID} initial={settingText(workspace, "phone")} edited={edited} />
            <Field label="Company logo (optional)" wide>
              <input type="file" id={LOGO_ID} accept={LOGO_TYPES.join(",")} disabled={busy} onChange={(event) => void chooseLogo(event)} />
            </Field>
            {logo && <img className="logo-preview" src={logo} alt="Company logo preview" />}
          </div>
          <MessageLine message={error || signOutError} turn={error ? `form-${errorTurn}` : `sign-out-${signOutErrorTurn}`} id={MESSAGE_ID} reserved />
          <button type="submit" className="primary auth-submit" disabled={busy}>
            Save and continue <ForwardArrow />
          </button>
        </form>
      </section>
    </main>
  );
}
