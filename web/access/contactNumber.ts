// The contact number of sign-up and company setup: a country and a national
// number, given to the backend in E.164 form.
import { getCountries, getCountryCallingCode, parsePhoneNumberFromString, type CountryCode } from "libphonenumber-js";

const DEFAULT_CALLING_COUNTRY = "LK";
export const CONTACT_NUMBER_MESSAGE = "Enter a valid contact number, including the area code.";

export interface CallingCountry {
  code: string;
  name: string;
  dial: string;
}

function regionName(names: Intl.DisplayNames | null, code: string): string {
  try {
    return names?.of(code) ?? code;
  } catch {
    return code;
  }
}

function callingCountries(): CallingCountry[] {
  const names = typeof Intl.DisplayNames === "function" ? new Intl.DisplayNames(["en"], { type: "region" }) : null;
  return getCountries()
    .map((code) => ({ code, name: regionName(names, code), dial: getCountryCallingCode(code) }))
    .sort((a, b) => a.name.localeCompare(b.name));
}

/** Every country the phone-number library knows, by English name. */
export const CALLING_COUNTRIES: readonly CallingCountry[] = callingCountries();

/** The form's contact number in E.164 form, or the empty text when none was typed. */
export function parseContactNumber(form: FormData): string {
  const number = String(form.get("contactNumber") ?? "").trim();
  if (!number) return "";
  const country = String(form.get("callingCountry") ?? DEFAULT_CALLING_COUNTRY) as CountryCode;
  const parsed = parsePhoneNumberFromString(number, { defaultCountry: country, extract: false });
  if (!parsed || !parsed.isPossible() || parsed.ext) throw new Error(CONTACT_NUMBER_MESSAGE);
  return parsed.number;
}

/** Where the contact-number field starts for a stored number. */
export function initialContact(initial: string): { country: string; number: string } {
  if (initial.startsWith("+")) {
    const parsed = parsePhoneNumberFromString(initial);
    if (parsed?.country) return { country: parsed.country, number: parsed.formatNational() };
  }
  return { country: DEFAULT_CALLING_COUNTRY, number: initial };
}
