// Business settings: the profile, opening hours, visit default and display
// preferences of a business, with their rules.
import { fail } from "../values/failure";
import { isRecord, isText, type JsonRecord } from "../values/json";
import { isTimeOfDay } from "../values/dates";
import { readStored } from "../values/storedNumbers";
import { EMAIL_PATTERN, URL_SCHEME_PATTERN, validateText } from "../values/textValidation";

export interface DayHours {
  open: boolean;
  start: string;
  end: string;
}

export interface BusinessSettings extends JsonRecord {
  name: string;
  type: string;
  email?: string;
  phone: string;
  address: string;
  website: string;
  currency: string;
  logo?: string;
  enforceHours: boolean;
  hours: DayHours[];
  defaultStatus: string;
  language: string;
  direction: string;
  zoom: number;
  shortcuts: boolean;
}

export interface SettingsIssue {
  section: string;
  key: string;
  message: string;
}

export const DEFAULT_STATUS_OPTIONS = ["Scheduled", "On Hold", "Unscheduled"] as const;
export const INTERFACE_LANGUAGES = [
  "en", "es", "fr", "de", "pt", "ar", "hi", "zh", "si", "ta", "bn", "ur",
  "ru", "ja", "ko", "it", "tr", "id", "vi", "th", "nl", "pl", "fa", "sw",
] as const;
export const PREFERENCE_KEYS = ["language", "direction", "zoom", "shortcuts"] as const;
export const WEEKDAY_NAMES = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"] as const;
export const LAYOUT_DIRECTIONS = ["auto", "ltr", "rtl"] as const;
const RIGHT_TO_LEFT_LANGUAGES = new Set(["ar", "ur", "fa"]);
/** The business phone's rule: that of every phone a request carries. */
const PHONE_RULE = { label: "Phone", kind: "phone", maxLength: 40 } as const;

const TRIMMED_KEYS = ["name", "type", "email", "phone", "address", "website", "currency"] as const;
const CURRENCY_PATTERN = /^[A-Z]{3}$/;

export const DEFAULT_CURRENCY = "LKR";
export const DEFAULT_LANGUAGE = "en";
export const DEFAULT_ZOOM = 100;
export const DEFAULT_OPENING_TIME = "08:00";
export const DEFAULT_CLOSING_TIME = "17:00";

/** Sunday closed, Monday to Saturday open 08:00-17:00. */
export function defaultHours(): DayHours[] {
  return WEEKDAY_NAMES.map((_, day) => ({ open: day !== 0, start: DEFAULT_OPENING_TIME, end: DEFAULT_CLOSING_TIME }));
}

// How each setting is read from the store; a stored value that fails its test reads as unset.
const SETTING_READERS: Record<string, (value: unknown) => boolean> = {
  ...Object.fromEntries(["name", "type", "email", "phone", "address", "website", "currency", "logo", "defaultStatus"].map((key) => [key, isText])),
  enforceHours: isBoolean,
  shortcuts: isBoolean,
  language: (value) => (INTERFACE_LANGUAGES as readonly unknown[]).includes(value),
  direction: (value) => (LAYOUT_DIRECTIONS as readonly unknown[]).includes(value),
  zoom: (value) => readStored("textSize", value) !== null,
  hours: Array.isArray,
};

function isBoolean(value: unknown): boolean {
  return typeof value === "boolean";
}

/**
 * The stored settings as the screens read them: absent settings are empty, and
 * a setting another tool stored out of its kind (a language that is a number)
 * is left out, so that its screen asks for it again. Other members are kept.
 */
export function readableSettings(stored: unknown): JsonRecord {
  if (!isRecord(stored)) return {};
  const readable: JsonRecord = {};
  for (const [key, value] of Object.entries(stored)) {
    const reads = SETTING_READERS[key];
    if (!reads || reads(value)) readable[key] = value;
  }
  return readable;
}

/** A copy with the profile texts trimmed, the currency upper-cased and a scheme-less website read as https. */
export function normalizeSettings<T extends JsonRecord>(settings: T): T {
  const normalized: JsonRecord = { ...settings };
  for (const key of TRIMMED_KEYS) {
    const value = normalized[key];
    if (typeof value === "string") normalized[key] = value.trim();
  }
  if (typeof normalized.currency === "string") normalized.currency = normalized.currency.toUpperCase();
  const website = normalized.website;
  if (typeof website === "string" && website !== "" && !URL_SCHEME_PATTERN.test(website)) {
    normalized.website = `https://${website}`;
  }
  return normalized as T;
}

function isPresent(value: unknown): boolean {
  return value !== undefined && value !== null && value !== "";
}

function isBlankText(value: unknown): boolean {
  return typeof value !== "string" || value.trim() === "";
}

function isHttpAddress(value: unknown): boolean {
  if (typeof value !== "string") return false;
  try {
    const { protocol } = new URL(value);
    return protocol === "http:" || protocol === "https:";
  } catch {
    return false;
  }
}

function hoursIssues(hours: unknown): SettingsIssue[] {
  const issue = (key: string, message: string): SettingsIssue => ({ section: "Opening hours", key, message });
  if (!Array.isArray(hours) || hours.length !== WEEKDAY_NAMES.length) {
    return [issue("hours.0.start", "Set opening hours for all seven days.")];
  }
  const issues: SettingsIssue[] = [];
  hours.forEach((day: unknown, i) => {
    const weekday = WEEKDAY_NAMES[i];
    if (!isRecord(day) || typeof day.open !== "boolean") {
      issues.push(issue(`hours.${i}.open`, `${weekday}: choose open or closed.`));
    } else if (day.open) {
      if (!isTimeOfDay(day.start)) issues.push(issue(`hours.${i}.start`, `${weekday}: enter a valid opening time.`));
      else if (!isTimeOfDay(day.end)) issues.push(issue(`hours.${i}.end`, `${weekday}: enter a valid closing time.`));
      else if (day.start >= day.end) issues.push(issue(`hours.${i}.end`, `${weekday}: closing time must be after opening time.`));
    }
  });
  return issues;
}

function profileIssues(settings: JsonRecord): SettingsIssue[] {
  const issues: SettingsIssue[] = [];
  const profile = (key: string, message: string) => issues.push({ section: "Business profile", key, message });
  const required: Array<[string, string]> = [["name", "Business name"], ["type", "Business type"], ["currency", "Currency"]];
  for (const [key, label] of required) {
    if (isBlankText(settings[key])) profile(key, `${label} is required.`);
  }
  const { email, currency, website } = settings;
  if (isPresent(email) && !(typeof email === "string" && EMAIL_PATTERN.test(email))) {
    profile("email", "Enter a valid contact email address.");
  }
  // The phone goes to the portal with the profile: it is checked as every phone the owner types.
  const phoneIssue = isPresent(settings.phone) ? validateText(settings.phone, PHONE_RULE) : "";
  if (phoneIssue) profile("phone", phoneIssue);
  if (isPresent(currency) && !(typeof currency === "string" && CURRENCY_PATTERN.test(currency))) {
    profile("currency", "Use a three-letter currency code, such as LKR or USD.");
  }
  if (isPresent(website) && !isHttpAddress(website)) profile("website", "Enter a valid website using http or https.");
  if (typeof settings.enforceHours !== "boolean") {
    issues.push({ section: "Opening hours", key: "enforceHours", message: "Choose whether to enforce opening hours." });
  }
  issues.push(...hoursIssues(settings.hours));
  if (!(DEFAULT_STATUS_OPTIONS as readonly unknown[]).includes(settings.defaultStatus)) {
    issues.push({ section: "Visit preferences", key: "defaultStatus", message: "Choose a default service visit status." });
  }
  return issues;
}

function preferenceIssues(settings: JsonRecord): SettingsIssue[] {
  const issues: SettingsIssue[] = [];
  const { language, direction, zoom, shortcuts } = settings;
  if (!(INTERFACE_LANGUAGES as readonly unknown[]).includes(language)) {
    issues.push({ section: "Language & layout", key: "language", message: "Choose one of the supported interface languages." });
  }
  if (!(LAYOUT_DIRECTIONS as readonly unknown[]).includes(direction)) {
    issues.push({ section: "Language & layout", key: "direction", message: "Choose a layout direction." });
  }
  const size = readStored("textSize", zoom);
  if (size === null || size % 10 !== 0) {
    issues.push({ section: "Text size & keyboard shortcuts", key: "zoom", message: "Choose a text size from 80% to 140% in 10% steps." });
  }
  if (typeof shortcuts !== "boolean") {
    issues.push({ section: "Text size & keyboard shortcuts", key: "shortcuts", message: "Choose whether keyboard shortcuts are enabled." });
  }
  return issues;
}

/** The issues of the normalised settings, profile and hours first unless only preferences are checked. */
export function settingsIssues(settings: JsonRecord, preferencesOnly = false): SettingsIssue[] {
  const normalized = normalizeSettings(settings);
  return [...(preferencesOnly ? [] : profileIssues(normalized)), ...preferenceIssues(normalized)];
}

const DAY_FIELD = /^hours\.(\d+)$/;

/**
 * The settings as the fields the owner edits one by one: each day of the
 * opening hours is a field of its own ("hours.1" is Monday), so that two
 * edits of different days are edits of different fields.
 */
export function settingsFields(settings: JsonRecord): JsonRecord {
  if (!Array.isArray(settings.hours)) return settings;
  const { hours, ...fields } = settings;
  hours.forEach((day: unknown, index) => {
    fields[`hours.${index}`] = day;
  });
  return fields;
}

/** The settings of their fields, the days gathered back into the opening hours in weekday order. */
export function settingsOfFields(fields: JsonRecord): JsonRecord {
  const settings: JsonRecord = {};
  const days: [number, unknown][] = [];
  for (const [key, value] of Object.entries(fields)) {
    const day = DAY_FIELD.exec(key);
    if (day) days.push([Number(day[1]), value]);
    else settings[key] = value;
  }
  if (days.length > 0) settings.hours = days.sort(([a], [b]) => a - b).map(([, value]) => value);
  return settings;
}

/** The settings after a change: the payload over the current settings, normalised and checked. */
export function changedSettings(current: BusinessSettings, payload: JsonRecord): BusinessSettings {
  const next = normalizeSettings({ ...current, ...payload } as BusinessSettings);
  const [issue] = settingsIssues(next);
  if (issue) fail(issue.message, [issue.key]);
  return next;
}

/** The merged settings of a display-preferences change. */
export function applyPreferences(update: unknown, current: BusinessSettings): BusinessSettings {
  if (!isRecord(update) || !Object.keys(update).every((key) => (PREFERENCE_KEYS as readonly string[]).includes(key))) {
    fail("Only language, layout, text size and keyboard preferences can be changed here.");
  }
  const merged = { ...current, ...update } as BusinessSettings;
  const [issue] = settingsIssues(merged, true);
  if (issue) fail(issue.message, [issue.key]);
  return merged;
}

/** The document direction of a language and a layout choice. */
export function textDirection(language: string, direction: string): string {
  if (direction !== "auto") return direction;
  return RIGHT_TO_LEFT_LANGUAGES.has(language) ? "rtl" : "ltr";
}
