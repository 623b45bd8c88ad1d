// The client editor's working form: nested field edits, the service address
// that follows the main one, contacts, and where an issue sends the editor.
import { clientToForm, MAX_CLIENT_CONTACTS, type ClientForm } from "../../rules/people/clients";
import type { FieldIssue } from "../../rules/values/fieldIssues";
import { isRecord, type JsonRecord } from "../../rules/values/json";
import { newRecordId } from "../../rules/state/recordNumbers";

export const CLIENT_SECTIONS = ["Profile", "Address", "Contacts"] as const;
const CONTACT_KEY = /^contacts\.(\d+)\./;

/** The element id of a form field: "person-" and its key (person-contacts.2.phone). */
export function fieldId(key: string): string {
  return `person-${key}`;
}

/** The form of a new client. */
export function newClientForm(name = ""): ClientForm {
  return clientToForm({ name });
}

function setIn(value: unknown, path: readonly string[], next: unknown): unknown {
  if (path.length === 0) return next;
  const [head, ...rest] = path;
  if (Array.isArray(value)) {
    const copy = [...value];
    copy[Number(head)] = setIn(copy[Number(head)], rest, next);
    return copy;
  }
  const record: JsonRecord = isRecord(value) ? value : {};
  return { ...record, [head]: setIn(record[head], rest, next) };
}

/** A copy of the form with the field of a dotted key set (serviceAddress.city, contacts.2.phone). */
export function setFormField(form: ClientForm, key: string, value: unknown): ClientForm {
  return setIn(form, key.split("."), value) as ClientForm;
}

/** Ticking "Same As Main Address" also copies the main lines and city into the service address. */
export function withSameAsMain(form: ClientForm, on: boolean): ClientForm {
  if (!on) return { ...form, sameAsMain: false };
  const serviceAddress = { addressLine1: form.addressLine1, addressLine2: form.addressLine2, city: form.city };
  return { ...form, sameAsMain: true, serviceAddress };
}

export function contactsOf(form: ClientForm): JsonRecord[] {
  return Array.isArray(form.contacts) ? (form.contacts as JsonRecord[]) : [];
}

export function canAddContact(form: ClientForm): boolean {
  return contactsOf(form).length < MAX_CLIENT_CONTACTS;
}

/** The form with an empty contact at the end, and that contact's index. */
export function addContact(form: ClientForm): [ClientForm, number] {
  const contacts = contactsOf(form);
  if (!canAddContact(form)) return [form, contacts.length - 1];
  const contact = { id: newRecordId(), name: "", phone: "", email: "", role: "" };
  return [{ ...form, contacts: [...contacts, contact] }, contacts.length];
}

/** The form without the contact at `index`, and the contact shown next: the one before it, or the first. */
export function removeContact(form: ClientForm, index: number): [ClientForm, number] {
  const contacts = contactsOf(form).filter((_, i) => i !== index);
  return [{ ...form, contacts }, Math.max(0, index - 1)];
}

export interface IssueTarget {
  section: number;
  /** The contact to show, for an issue of one contact's field. */
  contact: number | null;
  fieldId: string;
}

/** Where the editor goes for an issue: its section, the contact it belongs to, the field to focus. */
export function issueTarget(issue: FieldIssue): IssueTarget {
  const match = CONTACT_KEY.exec(issue.key);
  return { section: issue.section, contact: match ? Number(match[1]) : null, fieldId: fieldId(issue.key) };
}
