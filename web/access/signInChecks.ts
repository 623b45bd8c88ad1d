// The sign-in screen's own checks, made before anything is sent.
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

const MIN_PASSWORD_LENGTH = 8;

/**
 * The path and body a submission sends; throws the first message of the form's
 * checks, taken in the order the fields stand on the form.
 */
export function signInRequest(mode: SignInMode, form: SignInForm, formData: FormData): { path: string; body: Record<string, string> } {
  const email = form.email.trim().toLowerCase();
  const { password } = form;
  let phone = "";
  if (mode === "signup") {
    if (!form.name.trim()) throw new Error("Your full name is required");
    if (!form.businessName.trim()) throw new Error("Business name is required");
    if (!form.businessType.trim()) throw new Error("Business type is required");
    phone = parseContactNumber(formData);
  }
  if (!email) throw new Error("Please enter your email address");
  if (!password) throw new Error("Please enter your password");
  if (mode === "signin") return { path: "login", body: { email, password } };

  if (password.length < MIN_PASSWORD_LENGTH) throw new Error("Passwords must match and contain at least eight characters");
  if (password !== form.confirm) throw new Error("Passwords do not match");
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
