// The sentence-case text rule of the older catalog editor and of typed
// customers: a trimmed text of a limited length, optionally required.
import { fail } from "./failure";

export interface PlainTextRule {
  label: string;
  max: number;
  required?: boolean;
}

/** The trimmed text of a value, or the rule's message. */
export function plainText(value: unknown, rule: PlainTextRule): string {
  if (value !== undefined && value !== null && typeof value !== "string") fail(`${rule.label} must be text.`);
  const text = (value ?? "").trim();
  if (rule.required && text === "") fail(`${rule.label} is required.`);
  if (text.length > rule.max) fail(`${rule.label} is too long.`);
  return text;
}
