import { useRef, useState } from "react";
import { checkRefusal, refusalOf } from "../rules/values/failure";
import { passwordLongEnough } from "../rules/values/passwords";
import { useMessageLine } from "../widgets/useMessageLine";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { useFocusBack } from "../widgets/useFocusBack";
import { backend } from "../widgets/backend";

export const PASSWORD_RULE = "Enter your current password and matching new passwords of at least eight characters.";
export const PASSWORD_UPDATED = "Password updated. Other sessions have been signed out.";

const EMPTY_FORM = { current: "", password: "", confirm: "" };
export type PasswordForm = typeof EMPTY_FORM;

/** The id of the form's message line, and of each of its boxes. */
export const PASSWORD_MESSAGE_ID = "password-change-message";
export const PASSWORD_FIELD_IDS: Record<keyof PasswordForm, string> = { current: "password-current", password: "password-new", confirm: "password-confirm" };

/** The box the interface's check of a password change refuses first, or null when the change may be sent. */
export function refusedPasswordField(form: PasswordForm): keyof PasswordForm | null {
  if (form.current === "") return "current";
  if (!passwordLongEnough(form.password)) return "password";
  return form.password === form.confirm ? null : "confirm";
}

/** The password form of the settings page, kept while the page is shown. */
export function usePasswordChange() {
  const [form, setForm] = useState<PasswordForm>(EMPTY_FORM);
  const messageLine = useMessageLine();
  const [message, setMessage, messageTurn] = messageLine;
  const [success, setSuccess, successTurn] = useMessageLine();
  const [saving, setSaving] = useState(false);
  const [shown, setShown] = useState(false);
  const savingRef = useRef(false);
  // "Change password" is disabled while the change is sent: the focus comes back to it.
  const holdFocus = useFocusBack(saving);
  // A refused box is focused and marked; the owner's edit of it answers the refusal, and the message goes.
  const refuse = useFieldRefusal(PASSWORD_MESSAGE_ID, messageLine, PASSWORD_FIELD_IDS);

  const submit = async () => {
    if (savingRef.current) return;
    setMessage("");
    setSuccess("");
    const refused = refusedPasswordField(form);
    if (refused) {
      refuse(checkRefusal(PASSWORD_RULE, refused));
      return;
    }
    savingRef.current = true;
    holdFocus();
    setSaving(true);
    try {
      await backend().request("password", { ...form });
      setForm(EMPTY_FORM);
      setShown(false);
      setSuccess(PASSWORD_UPDATED);
    } catch (failure) {
      // The program names the box it refuses by the request's member, which is the form's key.
      refuse(refusalOf(failure));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const edit = (key: keyof PasswordForm, value: string) => setForm((held) => ({ ...held, [key]: value }));
  return { form, edit, message, messageTurn, success, successTurn, saving, shown, setShown, submit };
}

export type PasswordChange = ReturnType<typeof usePasswordChange>;
