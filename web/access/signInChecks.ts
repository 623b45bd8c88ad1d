// The sign-in screen's own checks, made before anything is sent.
import { failureMessage } from "../rules/failure";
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

/** A field of the form that a check speaks of. */
export type SignInField = keyof SignInForm | "contactNumber";

/** A check's refusal: its message, and the field the message speaks of. */
export class SignInRefusal extends Error {
  readonly field: SignInField;

  constructor(field: SignInField, message: string) {
    super(message);
    this.field = field;
  }
}

// The refusals of the portal and of the offline unlock that speak of one
// field: a wrong password is typed again, a taken address is changed.
const REFUSED_FIELDS: ReadonlyMap<string, SignInField> = new Map([
  ["Invalid email or password.", "password"],
  ["Master password is incorrect.", "password"],
  ["An account with this email already exists.", "email"],
]);

/** The field a refusal from the portal or the store speaks of, when it speaks of one. */
export function refusedField(message: string): SignInField | null {
  return REFUSED_FIELDS.get(message) ?? null;
}

function contactNumberOf(formData: FormData): string {
  try {
    return parseContactNumber(formData);
  } catch (failure) {
    throw new SignInRefusal("contactNumber", failureMessage(failure));
  }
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
    if (!form.name.trim()) throw new SignInRefusal("name", "Your full name is required");
    if (!form.businessName.trim()) throw new SignInRefusal("businessName", "Business name is required");
    if (!form.businessType.trim()) throw new SignInRefusal("businessType", "Business type is required");
    phone = contactNumberOf(formData);
  }
  if (!email) throw new SignInRefusal("email", "Please enter your email address");
  if (!password) throw new SignInRefusal("password", "Please enter your password");
  if (mode === "signin") return { path: "login", body: { email, password } };

  if (password.length < MIN_PASSWORD_LENGTH) throw new SignInRefusal("password", "Passwords must match and contain at least eight characters");
  if (password !== form.confirm) throw new SignInRefusal("confirm", "Passwords do not match");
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
