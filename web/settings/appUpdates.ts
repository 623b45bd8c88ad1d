// The app-update section's record of the last check, kept per owner in local storage.
import type { UpdateInfo } from "../screenContract/appUpdates";
import { isLanguageCode, platformLocale } from "./languages";

export const NO_UPDATE_INFO: UpdateInfo = { available: false, version: "", notes: "" };

/** The local-storage key of an owner's last successful check. */
export function lastCheckKey(email: string): string {
  return `quorin-update-check-${email}`;
}

export function readLastCheck(email: string): string {
  try {
    return localStorage.getItem(lastCheckKey(email)) ?? "";
  } catch {
    return "";
  }
}

export function storeLastCheck(email: string, time: string): void {
  try {
    localStorage.setItem(lastCheckKey(email), time);
  } catch {
    // The time is still shown for this visit when the storage refuses it.
  }
}

/** The stored time in the interface language's locale; a text that is not a date unchanged; "Not checked" when none. */
export function lastCheckText(stored: string, language: string): string {
  if (!stored) return "Not checked";
  const time = new Date(stored);
  if (Number.isNaN(time.getTime())) return stored;
  return time.toLocaleString(isLanguageCode(language) ? platformLocale(language) : "en");
}

/** The answer of "updates" as the section holds it. */
export function readUpdateInfo(answer: unknown): UpdateInfo {
  const info = (typeof answer === "object" && answer !== null ? answer : {}) as Partial<Record<keyof UpdateInfo, unknown>>;
  return {
    available: info.available === true,
    version: typeof info.version === "string" ? info.version : "",
    notes: typeof info.notes === "string" ? info.notes : "",
  };
}
