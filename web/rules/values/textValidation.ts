// The one validator of typed texts, and the walk that checks every text of a
// body before it leaves the interface.
import { fail } from "./failure";
import { isRecord } from "./json";

export type TextKind = "text" | "email" | "phone" | "postal" | "city" | "website";

export interface TextRule {
  label: string;
  required: boolean;
  multiline: boolean;
  maxLength: number;
  kind: TextKind;
}

const DEFAULT_RULE: TextRule = { label: "Text", required: false, multiline: false, maxLength: 180, kind: "text" };
export const MAX_RECORD_DEPTH = 30;

export const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const PHONE_PATTERN = /^\+?[\d\s().-]+$/;
const POSTAL_PATTERN = /^\d{5}$/;
const LETTER_PATTERN = /\p{L}/u;
export const URL_SCHEME_PATTERN = /^[a-z][a-z\d+.-]*:/i;
const CONTROL_CHARACTERS = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F]/;
const LINE_BREAKS_AND_TABS = /[\r\n\t]/;
const IMAGE_DATA_URL_START = /^data:image\/[^;,]+;base64,/i;

const MULTILINE_KEY_PARTS = ["notes", "description", "instructions", "issue", "findings", "followup", "reason", "address"];
const MULTILINE_KEYS = new Set(["text", "message"]);
const PHONE_KEYS = new Set(["phone", "mobile", "secondaryphone"]);
const CITY_KEYS = new Set(["city", "cities"]);

// Passwords, images, documents and tokens: never examined.
const SKIPPED_KEYS = lowerCased([
  "password", "confirm", "current", "profilePhoto", "profilePicture", "avatar", "image", "photo", "photos",
  "signature", "attachmentData", "qr", "barcode", "report", "pages", "hash", "salt", "token", "logo",
  "companyLogo", "icon",
]);

// Keys whose value must be a text (or a list of texts), never an object.
const TEXT_ONLY_KEYS = lowerCased([
  "name", "businessName", "businessType", "email", "phone", "mobile", "secondaryPhone", "nic", "city", "cities",
  "postalCode", "address", "addressLine1", "addressLine2", "notes", "description", "skills", "role", "roles",
  "manufacturer", "model", "serial", "sku", "type", "status", "contact", "preferred", "issue", "findings",
  "followup", "actionInstructions", "defaultInstructions", "signer", "signoffReason", "newClient", "newSite",
  "website", "currency", "text",
]);

function lowerCased(keys: string[]): Set<string> {
  return new Set(keys.map((key) => key.toLowerCase()));
}

/** Whether a website text, read as https when it has no scheme, is an http(s) address with a dotted host. */
export function isWebsiteAddress(text: string): boolean {
  const candidate = URL_SCHEME_PATTERN.test(text) ? text : `https://${text}`;
  try {
    const url = new URL(candidate);
    return (url.protocol === "http:" || url.protocol === "https:") && url.hostname.includes(".");
  } catch {
    return false;
  }
}

function kindIssue(text: string, rule: TextRule): string {
  switch (rule.kind) {
    case "email":
      return EMAIL_PATTERN.test(text) ? "" : "Enter A Valid Email Address.";
    case "phone": {
      const digits = text.replace(/\D/g, "").length;
      return PHONE_PATTERN.test(text) && digits >= 7 && digits <= 15
        ? ""
        : `${rule.label} Must Contain 7–15 Digits And Valid Phone Characters.`;
    }
    case "postal":
      return POSTAL_PATTERN.test(text) ? "" : "Enter A Five-Digit Postal Code.";
    case "city":
      return LETTER_PATTERN.test(text) ? "" : "Enter A Valid City / Town Name.";
    case "website":
      return isWebsiteAddress(text) ? "" : "Enter A Valid Website Address.";
    default:
      return "";
  }
}

/** Whether a text holds control characters, or line breaks and tabs where it takes one line only. */
export function holdsInvalidCharacters(text: string, multiline: boolean): boolean {
  return CONTROL_CHARACTERS.test(text) || (!multiline && LINE_BREAKS_AND_TABS.test(text));
}

/** The first message that applies to a value, or the empty text when it is acceptable. */
export function validateText(value: unknown, rule: Partial<TextRule> = {}): string {
  return textIssue(value, { ...DEFAULT_RULE, ...rule });
}

function textIssue(value: unknown, full: TextRule): string {
  const { label, required, multiline, maxLength } = full;
  if (value === undefined || value === null || value === "") return required ? `${label} Is Required.` : "";
  if (typeof value !== "string") return `${label} Must Be Text.`;
  const trimmed = value.trim();
  if (trimmed === "") return required ? `${label} Is Required.` : "";
  if (value.length > maxLength) return `${label} Must Be ${maxLength} Characters Or Fewer.`;
  if (holdsInvalidCharacters(value, multiline)) {
    return `${label} Contains Invalid Characters.`;
  }
  return kindIssue(trimmed, full);
}

function isMultilineKey(lower: string): boolean {
  return MULTILINE_KEYS.has(lower) || MULTILINE_KEY_PARTS.some((part) => lower.includes(part));
}

function kindOfKey(lower: string): TextKind {
  if (lower.includes("email")) return "email";
  if (PHONE_KEYS.has(lower)) return "phone";
  if (lower.includes("postal")) return "postal";
  if (CITY_KEYS.has(lower)) return "city";
  if (lower.includes("website")) return "website";
  return "text";
}

function labelOfKey(key: string): string {
  const spaced = key.replace(/([a-z])([A-Z])/g, "$1 $2");
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

function maxLengthOfKey(lower: string, kind: TextKind, multiline: boolean): number {
  if (lower === "folder") return 2_000;
  if (multiline) return 10_000;
  if (kind === "email") return 254;
  if (kind === "phone") return 40;
  if (kind === "city") return 80;
  if (lower.includes("address") || lower.includes("website")) return 500;
  if (lower.includes("logo")) return 2_500_000;
  return 180;
}

/** The text rule that a JSON key implies. */
export function textRuleForKey(key: string): TextRule {
  const lower = key.toLowerCase();
  const kind = kindOfKey(lower);
  const multiline = isMultilineKey(lower);
  return { label: labelOfKey(key), required: false, multiline, maxLength: maxLengthOfKey(lower, kind, multiline), kind };
}

interface KeyTreatment {
  skipped: boolean;
  textOnly: boolean;
  rule: TextRule;
}

// How a key is treated depends on the key alone, and bodies repeat the same
// keys record after record: each is worked out once, up to a limit.
const MAX_REMEMBERED_KEYS = 2_000;
const keyTreatments = new Map<string, KeyTreatment>();

function treatmentOfKey(key: string): KeyTreatment {
  const remembered = keyTreatments.get(key);
  if (remembered) return remembered;
  const lower = key.toLowerCase();
  const treatment = { skipped: SKIPPED_KEYS.has(lower), textOnly: TEXT_ONLY_KEYS.has(lower), rule: textRuleForKey(key) };
  if (keyTreatments.size >= MAX_REMEMBERED_KEYS) keyTreatments.clear();
  keyTreatments.set(key, treatment);
  return treatment;
}

export const RECORD_TOO_DEEP = "Record Nesting Is Too Deep.";

function checkMember(value: unknown, key: string, depth: number, maxDepth: number): void {
  if (depth > maxDepth) fail(RECORD_TOO_DEEP);
  const { skipped, textOnly, rule } = treatmentOfKey(key);
  if (skipped) return;
  if (typeof value === "string" && IMAGE_DATA_URL_START.test(value)) return;
  if (Array.isArray(value)) {
    for (const element of value) checkMember(element, key, depth + 1, maxDepth);
    return;
  }
  if (isRecord(value)) {
    if (textOnly) fail(`${rule.label} Must Be Text.`);
    for (const memberKey of Object.keys(value)) checkMember(value[memberKey], memberKey, depth + 1, maxDepth);
    return;
  }
  if (typeof value === "string" || textOnly) {
    const message = textIssue(value, rule);
    if (message) fail(message);
  }
}

/**
 * Fails with the first text message found anywhere in a body, in document
 * order, or when a value lies deeper than `maxDepth` levels in it.
 */
export function checkRecordTexts(value: unknown, maxDepth = MAX_RECORD_DEPTH): void {
  checkMember(value, "", 0, maxDepth);
}
