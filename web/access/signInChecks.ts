// The sign-in screen's own checks, made before anything is sent.
import { asFieldCheck, fail, refusalOf, type Refusal } from "../rules/values/failure";
import { passwordLongEnough } from "../rules/values/passwords";
import { parseContactNumber } from "./contactNumber";

export type SignInMode = "signin" | "signup";

export interface SignInForm {
  name: string;
  businessName: string;
  businessType: string;
  email: string;
  password: string;
  confirm: string;
}

export const EMPTY_SIGN_IN_FORM: SignInForm = { name: "", businessName: "", businessType: "", email: "", password: "", confirm: "" };

/** A field of the form that a check speaks of. */
export type SignInField = keyof SignInForm | "contactNumber";

/**
 * A failed sign-in as a refusal: the screen's own checks as made, and the
 * program's with the member of the request they name, which is the field of
 * the same key (a wrong password, a taken address).
 */
export function signInRefusal(failure: unknown, fallback: string): Refusal {
  const refusal = refusalOf(failure);
  return { ...refusal, message: refusal.message || fallback };
}

/**
 * The path and body a submission sends; throws the refusal of the form's first
 * failed check, taken in the order the fields stand on the form.
 */
export function signInRequest(mode: SignInMode, form: SignInForm, formData: FormData): { path: string; body: Record<string, string> } {
  const email = form.email.trim().toLowerCase();
  const { password } = form;
  let phone = "";
  if (mode === "signup") {
    if (!form.name.trim()) fail("Your full name is required", ["name"]);
    if (!form.businessName.trim()) fail("Business name is required", ["businessName"]);
    if (!form.businessType.trim()) fail("Business type is required", ["businessType"]);
    phone = asFieldCheck("contactNumber", () => parseContactNumber(formData));
  }
  if (!email) fail("Please enter your email address", ["email"]);
  if (!password) fail("Please enter your password", ["password"]);
  if (mode === "signin") return { path: "login", body: { email, password } };

  if (!passwordLongEnough(password)) fail("Passwords must match and contain at least eight characters", ["password"]);
  if (password !== form.confirm) fail("Passwords do not match", ["confirm"]);
  const body: Record<string, string> = {
    name: form.name.trim(),
    businessName: form.businessName.trim(),
    businessType: form.businessType.trim(),
    email,
    password,
    confirm: form.confirm,
  };
  if (phone) body.phone = phone;
  return { path: "register", body };
}
