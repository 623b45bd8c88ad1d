import { useEffect, useRef, useState, type FormEvent, type ReactNode } from "react";
import { LogIn } from "lucide-react";
import { inDesktopShell } from "../platform/desktopBridge";
import { titleBarHandlers } from "../platform/windowCommands";
import { WindowControls } from "../widgets/WindowControls";
import { Field } from "../widgets/Field";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { focusOnlyWaits, useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";
import { focusFallen, placeFocus } from "../widgets/placeFocus";
import { messageOf } from "../rules/values/failure";
import type { DeviceStatus } from "./accessTypes";
import type { Workspace } from "../rules/state/workspace";
import { ContactNumberField } from "./ContactNumberField";
import { GoogleMark } from "./GoogleMark";
import { PasswordInput } from "./PasswordInput";
import { SignInIntro } from "./SignInIntro";
import { EMPTY_SIGN_IN_FORM, signInRefusal, signInRequest, type SignInField, type SignInForm, type SignInMode } from "./signInChecks";
import { useGoogleSignIn } from "./useGoogleSignIn";
import { backend } from "../widgets/backend";
import "./access.css";
import { MessageLine } from "../widgets/MessageLine";
import { ForwardArrow } from "../widgets/ForwardArrow";

const FAILED = "Unable to complete operation";
const MESSAGE_ID = "sign-in-message";

/** The id of each field's control, for a check's message to name it. */
const FIELD_IDS: Record<SignInField, string> = {
  name: "sign-up-name",
  businessName: "sign-up-business-name",
  businessType: "sign-up-business-type",
  contactNumber: "sign-up-contact-number",
  email: "sign-in-email",
  password: "sign-in-password",
  confirm: "sign-up-confirm",
};

type SignInScreenProps = { themeSwitch: ReactNode; onLogin: (workspace: Workspace) => void };

function introSentence(mode: SignInMode, locked: boolean, unlock: boolean): string {
  if (mode === "signup") {
    return locked
      ? "This device already has an owner. Create a workspace on an unregistered device, or sign in here with the owner account."
      : "Create the owner account of this device and set up your service business.";
  }
  return unlock ? "Use your master password for offline access, or sign in with Google." : "Sign in to open your service workspace.";
}

function submitLabel(busy: boolean, mode: SignInMode, unlock: boolean): string {
  if (busy) return "Please wait…";
  if (unlock) return "Unlock workspace";
  return mode === "signin" ? "Sign in to workspace" : "Create owner account";
}

/** Sign in, sign up, or continue with Google, while no workspace is held. */
export function SignInScreen({ themeSwitch, onLogin }: SignInScreenProps) {
  const [mode, setMode] = useState<SignInMode>("signin");
  const [status, setStatus] = useState<DeviceStatus>({ locked: false });
  const [checking, setChecking] = useState(inDesktopShell);
  const [statusError, setStatusError, statusErrorTurn] = useMessageLine();
  const [form, setForm] = useState<SignInForm>(EMPTY_SIGN_IN_FORM);
  const [showPassword, setShowPassword] = useState(false);
  const errorLine = useMessageLine();
  const [error, setError, errorTurn] = errorLine;
  const [notice, setNotice, noticeTurn] = useMessageLine();
  const [busy, setBusy] = useState(false);
  // The buttons are disabled while a sign-in runs: the focus comes back to
  // the one pressed, unless a refusal sent it to the field it speaks of.
  const holdFocus = useFocusBack(busy);
  const google = useGoogleSignIn({ onLogin, setError, setNotice, setBusy });
  // While Google is awaited its button is disabled: the focus waits on the
  // cancel beside it, and comes back to the Google button once it is over.
  const cancelGoogle = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    const cancel = cancelGoogle.current;
    const focused = document.activeElement;
    const lost = focusFallen() || focusOnlyWaits() || (focused instanceof HTMLButtonElement && focused.disabled);
    if (google.waiting && cancel && lost) placeFocus(cancel);
  }, [google.waiting]);

  useEffect(() => {
    if (!inDesktopShell()) return;
    let current = true;
    backend().request<DeviceStatus>("auth/device-status")
      .then((answer) => {
        if (!current || !answer?.locked) return;
        setStatus(answer);
        setMode("signin");
        setForm((held) => ({ ...held, email: answer.email ?? "" }));
      })
      .catch((failure) => current && setStatusError(messageOf(failure, FAILED)))
      .finally(() => current && setChecking(false));
    return () => {
      current = false;
    };
  }, []);

  const locked = status.locked;
  const lockedSignUp = mode === "signup" && locked;
  const unlock = mode === "signin" && locked && status.hasMasterPassword === true;
  const formShown = !checking && !statusError;
  const refuse = useFieldRefusal(MESSAGE_ID, errorLine, FIELD_IDS);
  // A message speaks of the form as it was sent: an edit takes it away, so it
  // never stands beside the message of the next attempt.
  const edit = (key: keyof SignInForm) => (event: { target: { value: string } }) => {
    setForm((held) => ({ ...held, [key]: event.target.value }));
    setError("");
  };

  function switchMode(target: SignInMode) {
    if (target === mode) return;
    setForm((held) => ({
      ...held,
      password: "",
      confirm: "",
      email: locked ? (target === "signin" ? (status.email ?? "") : "") : held.email,
    }));
    setShowPassword(false);
    setMode(target);
    setError("");
    setNotice("");
  }

  async function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (checking || statusError || lockedSignUp) return;
    setError("");
    setNotice("");
    holdFocus();
    setBusy(true);
    try {
      const request = signInRequest(mode, form, new FormData(event.currentTarget));
      onLogin(await backend().request<Workspace>(request.path, request.body));
    } catch (failure) {
      refuse(signInRefusal(failure, FAILED));
    } finally {
      setBusy(false);
    }
  }

  return (
    <main className="access-page kvt-login">
      <header className="access-bar" {...titleBarHandlers}>
        <span className="kvt-window-title">
          <img src="/branding/quorin-kvt.png" alt="" />
          Quorin KVT
        </span>
        <WindowControls />
      </header>
      <div className="kvt-login-columns">
        <SignInIntro />
        <section className="access-stage">
          <div className="kvt-appearance">{themeSwitch}</div>
          <form className="auth-form access-card" noValidate aria-labelledby="sign-in-title" onSubmit={submit}>
            <LogIn className="kvt-access-mark" size={26} aria-hidden="true" />
            <span className="kvt-access-label">Owner access</span>
            <h1 id="sign-in-title">{mode === "signup" ? "Create your account" : "Welcome back"}</h1>
            <p>{introSentence(mode, locked, unlock)}</p>
            <div className="segmented">
              {(["signin", "signup"] as const).map((target) => (
                <button
                  key={target}
                  type="button"
                  aria-pressed={mode === target}
                  disabled={busy || checking}
                  onClick={() => switchMode(target)}
                >
                  {target === "signin" ? "Sign in" : "Sign up"}
                </button>
              ))}
            </div>
            {!statusError && !lockedSignUp && (
              <button
                type="button"
                className="google"
                disabled={busy || checking}
                onClick={() => {
                  holdFocus();
                  void google.start();
                }}
              >
                <GoogleMark />
                {google.waiting ? "Waiting for Google…" : locked ? "Sign in with admin Google account" : "Continue with Google"}
              </button>
            )}
            {google.waiting && (
              <button type="button" className="text-button" ref={cancelGoogle} onClick={google.cancel}>
                Cancel Google sign-in
              </button>
            )}
            {formShown && !lockedSignUp && (
              <span className="divider-text">{unlock ? "or unlock with master password" : "or continue with email"}</span>
            )}
            {formShown && (
              <fieldset className="form-grid access-fields" disabled={lockedSignUp}>
                {mode === "signup" && (
                  <>
                    <Field label="Your full name">
                      <input id={FIELD_IDS.name} value={form.name} onChange={edit("name")} autoComplete="name" />
                    </Field>
                    <Field label="Business name">
                      <input id={FIELD_IDS.businessName} value={form.businessName} onChange={edit("businessName")} autoComplete="organization" />
                    </Field>
                    <Field label="Business type" wide>
                      <input id={FIELD_IDS.businessType} value={form.businessType} onChange={edit("businessType")} placeholder="e.g. Field Service, HVAC, Electrical" />
                    </Field>
                    <ContactNumberField numberId={FIELD_IDS.contactNumber} edited={() => setError("")} />
                  </>
                )}
                <Field label={mode === "signin" && locked ? "Owner email address" : "Email address"} wide>
                  <input id={FIELD_IDS.email} type="email" value={form.email} onChange={edit("email")} autoComplete="username" readOnly={locked} />
                </Field>
                <PasswordInput
                  id={FIELD_IDS.password}
                  label={unlock ? "Master password" : "Portal password"}
                  shown={showPassword}
                  toggle={() => setShowPassword((shown) => !shown)}
                  value={form.password}
                  onChange={edit("password")}
                  autoComplete={mode === "signup" ? "new-password" : "current-password"}
                  minLength={mode === "signup" ? 8 : undefined}
                  placeholder={mode === "signup" ? "At least 8 characters" : unlock ? "Enter your master password" : "Enter your portal password"}
                />
                {mode === "signup" && (
                  <PasswordInput
                    id={FIELD_IDS.confirm}
                    label="Confirm password"
                    shown={showPassword}
                    value={form.confirm}
                    onChange={edit("confirm")}
                    autoComplete="new-password"
                    placeholder="Re-enter your password"
                  />
                )}
              </fieldset>
            )}
            <div className="auth-messages">
              <MessageLine message={statusError} turn={statusErrorTurn} />
              <MessageLine message={error} turn={errorTurn} id={MESSAGE_ID} />
              <MessageLine message={notice} turn={noticeTurn} role="status" tone="success" />
            </div>
            {formShown && (
              <button type="submit" className="primary auth-submit" disabled={busy || lockedSignUp}>
                {submitLabel(busy, mode, unlock)}
                <ForwardArrow />
              </button>
            )}
            {mode === "signup" && !locked && <p className="auth-footnote">The first account becomes the owner of this device.</p>}
            {mode === "signin" && <p className="auth-footnote">After setup, use your master password to open this workspace offline.</p>}
          </form>
        </section>
      </div>
    </main>
  );
}
