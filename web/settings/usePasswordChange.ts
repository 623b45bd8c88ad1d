import { useRef, useState } from "react";
import { apiRequest } from "../rules/backendClient";
import { useMessageLine } from "../widgets/useMessageLine";
import { useFocusBack } from "../widgets/useFocusBack";

export const PASSWORD_RULE = "Enter your current password and matching new passwords of at least eight characters.";
export const PASSWORD_UPDATED = "Password updated. Other sessions have been signed out.";
export const MIN_PASSWORD_LENGTH = 8;

const EMPTY_FORM = { current: "", password: "", confirm: "" };
export type PasswordForm = typeof EMPTY_FORM;

/** The interface's check of a password change before it is sent: the message, or the empty text. */
export function passwordFormMessage(form: PasswordForm): string {
  const acceptable = form.current !== "" && [...form.password].length >= MIN_PASSWORD_LENGTH && form.password === form.confirm;
  return acceptable ? "" : PASSWORD_RULE;
}

/** The password form of the settings page, kept while the page is shown. */
export function usePasswordChange() {
  const [form, setForm] = useState<PasswordForm>(EMPTY_FORM);
  const [message, setMessage, messageTurn] = useMessageLine();
  const [success, setSuccess, successTurn] = useMessageLine();
  const [saving, setSaving] = useState(false);
  const [shown, setShown] = useState(false);
  const savingRef = useRef(false);
  // "Change password" is disabled while the change is sent: the focus comes back to it.
  const holdFocus = useFocusBack(saving);

  const submit = async () => {
    if (savingRef.current) return;
    setMessage("");
    setSuccess("");
    const refused = passwordFormMessage(form);
    if (refused) {
      setMessage(refused);
      return;
    }
    savingRef.current = true;
    holdFocus();
    setSaving(true);
    try {
      await apiRequest("password", { ...form });
      setForm(EMPTY_FORM);
      setShown(false);
      setSuccess(PASSWORD_UPDATED);
    } catch (failure) {
      setMessage(failure instanceof Error ? failure.message : String(failure));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const edit = (key: keyof PasswordForm, value: string) => setForm((held) => ({ ...held, [key]: value }));
  return { form, edit, message, messageTurn, success, successTurn, saving, shown, setShown, submit };
}

export type PasswordChange = ReturnType<typeof usePasswordChange>;
