// Every editor of a whole record or section takes one road. It holds the form
// as it opened it (its origin) and the owner's draft, and a save sends both.
// When another window stored the record first and changed a field the owner
// changed too, nothing is stored: the editor goes on from what is stored now.
// Its origin becomes the stored form, the owner's other edits stay in the
// draft, and each field in conflict keeps what the owner typed, with what is
// stored now shown beside it, so that the next save stores only what the
// owner has seen.
import { sameJson } from "./canonicalJson";
import { editedFields, withFieldsOf } from "./carriedEdit";
import { isRefusalOf, RefusalError } from "./failure";
import type { JsonRecord } from "./json";

/** A field the owner changed that another window changed to another value meanwhile. */
export interface FieldConflict {
  field: string;
  /** The value as stored now. */
  stored: unknown;
  /** The value the owner typed, which the draft keeps. */
  typed: unknown;
}

/** Where an editor goes on from after another window stored first. */
export interface DraftOnStored {
  origin: JsonRecord;
  draft: JsonRecord;
  conflicts: FieldConflict[];
}

const CHANGED_ELSEWHERE = "Another window changed ";

/** Whether a failure is a refusal because another window stored first: the store's stale view, or a conflict naming the fields. */
export function isChangedElsewhere(failure: unknown): boolean {
  return isRefusalOf(failure, "stale") || isRefusalOf(failure, "conflict");
}

/** A record the other window deleted: nothing of the edit can be stored. */
export const DELETED_ELSEWHERE = "Another window deleted this record while you edited it. Nothing was saved.";

const unchanged = (before: unknown, after: unknown) => before === after || sameJson(before, after);

/**
 * The draft moved onto `stored`: the stored form with every field the owner
 * changed from `origin` as the draft holds it, and the fields both changed to
 * other values named. The fields named in `derived` are worked out from the
 * rest of the record and always come from `stored`.
 */
export function draftOnStored(origin: JsonRecord, draft: JsonRecord, stored: JsonRecord, derived: readonly string[] = []): DraftOnStored {
  const owned = editedFields(origin, draft, derived);
  const conflicts = owned
    .filter((field) => !unchanged(origin[field], stored[field]) && !unchanged(draft[field], stored[field]))
    .map((field) => ({ field, stored: stored[field], typed: draft[field] }));
  return { origin: stored, draft: withFieldsOf(stored, draft, owned), conflicts };
}

/** A field's key as a label: "installationDate" is "Installation Date", "hours.1.start" is "Hours 1 Start". */
export function fieldLabel(field: string): string {
  const words = field
    .split(/[._-]|(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Za-z])(?=[0-9])/)
    .filter((word) => word !== "");
  return words.map((word) => word.charAt(0).toUpperCase() + word.slice(1)).join(" ");
}

function listed(labels: readonly string[]): string {
  if (labels.length < 2) return labels.join("");
  return `${labels.slice(0, -1).join(", ")} and ${labels[labels.length - 1]}`;
}

/** The refusal, of the fields in conflict, that names the fields another window changed too; `label` words a field. */
export function conflictRefusal(conflicts: readonly FieldConflict[], label: (field: string) => string = fieldLabel): RefusalError {
  const fields = [...new Set(conflicts.map((conflict) => conflict.field))];
  return new RefusalError(conflictMessage(conflicts, label), fields, "conflict");
}

/** The message that names the fields another window changed too; `label` words a field. */
export function conflictMessage(conflicts: readonly FieldConflict[], label: (field: string) => string = fieldLabel): string {
  const names = listed([...new Set(conflicts.map((conflict) => label(conflict.field)))]);
  return `${CHANGED_ELSEWHERE}${names} while you edited it. Nothing was saved: what is stored now is shown beside your entry, and saving again stores yours.`;
}

/** A stored or typed value as the line beside a field shows it. */
export function shownValue(value: unknown): string {
  if (value === undefined || value === null || value === "") return "(empty)";
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  if (Array.isArray(value) && value.every((element) => typeof element === "string")) return value.join(", ");
  return Array.isArray(value) ? `${value.length} ${value.length === 1 ? "entry" : "entries"}` : "(changed)";
}
