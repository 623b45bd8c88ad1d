// Sri Lankan phone numbers: nine national digits, stored with "+94".
import { textOf } from "./json";

export const COUNTRY_CALLING_CODE = "94";
export const NATIONAL_DIGIT_COUNT = 9;
const PHONE_CHARACTERS = /^[\d\s+()-]*$/;

/** The digits of a phone text with a leading "94" and then a leading "0" removed. */
export function nationalDigits(phone: unknown): string {
  let digits = textOf(phone).replace(/\D/g, "");
  if (digits.startsWith(COUNTRY_CALLING_CODE)) digits = digits.slice(COUNTRY_CALLING_CODE.length);
  if (digits.startsWith("0")) digits = digits.slice(1);
  return digits;
}

/** "+94" and the national digits, or the empty text when there are none. */
export function storedPhone(phone: unknown): string {
  const digits = nationalDigits(phone);
  return digits ? `+${COUNTRY_CALLING_CODE}${digits}` : "";
}

/** "+94 77 123 4567": the national digits grouped 2, 3 and the rest. */
export function formatPhone(phone: unknown): string {
  const digits = nationalDigits(phone);
  if (!digits) return "";
  const groups = [digits.slice(0, 2), digits.slice(2, 5), digits.slice(5)].filter(Boolean);
  return `+${COUNTRY_CALLING_CODE} ${groups.join(" ")}`;
}

/** The phone rule of the forms: a required or filled number must hold exactly nine national digits. */
export function phoneFieldIssue(value: unknown, label: string, required: boolean): string {
  const filled = typeof value === "string" ? value.trim() !== "" : value !== undefined && value !== null;
  if (!required && !filled) return "";
  const valid = typeof value === "string" && PHONE_CHARACTERS.test(value) && nationalDigits(value).length === NATIONAL_DIGIT_COUNT;
  return valid ? "" : `Enter A Valid ${label}.`;
}
