// Every editor of a whole record or section takes one road. It holds the form
// as it opened it (the opened form) and the owner's draft, and a save sends both.
// When another window stored the record first and changed a field the owner
// changed too, nothing is stored: the editor goes on from what is stored now.
// Its opened form becomes the stored one, the owner's other edits stay in the
// draft, and each field in conflict keeps what the owner typed, with what is
// stored now shown beside it, so that the next save stores only what the
// owner has seen. A list is carried entry by entry (see carriedEdit): what
// conflicts there is an entry, shown by its content.
import { carriedFields, editedFields, unchanged } from "./carriedEdit";
import type { EditorFields, EntryPart, EntryShape } from "./editorFields";
import { isRefusalOf, RefusalError } from "../values/failure";
import { isRecord, textOf, type JsonRecord } from "../values/json";

/** A field the owner changed that another window changed to another value meanwhile, or an entry of a list field both changed. */
export interface FieldConflict {
  field: string;
  /** The entry's key in the field's list; none when the whole field conflicts. */
  entry?: string;
  /** The value as stored now (for an entry, none when the other window removed it). */
  stored: unknown;
  /** The value the owner typed, which the draft keeps (for an entry, none when the owner removed it). */
  typed: unknown;
  /** The entry's place in the draft's list, where its editor shows it; none when the owner removed it. */
  at?: number;
}

/** Where an editor goes on from after another window stored first. */
export interface DraftOnStored {
  openedForm: JsonRecord;
  draft: JsonRecord;
  conflicts: FieldConflict[];
}

const CHANGED_ELSEWHERE = "Another window changed ";

/** Whether a failure is a refusal because another window stored first: the store's own (stale), or one naming the fields (a conflict). */
export function isChangedElsewhere(failure: unknown): boolean {
  return isRefusalOf(failure, "stale") || isRefusalOf(failure, "conflict");
}

/** A record the other window deleted: nothing of the edit can be stored. */
export const DELETED_ELSEWHERE = "Another window deleted this record while you edited it. Nothing was saved.";

/**
 * The draft moved onto `stored`: the stored form with every field the owner
 * changed from `openedForm` as the draft holds it, and the fields both changed to
 * other values named. The fields named in `derived` are worked out from the
 * rest of the record and always come from `stored`.
 */
export function draftOnStored(openedForm: JsonRecord, draft: JsonRecord, stored: JsonRecord, derived: readonly string[] = []): DraftOnStored {
  const carried = carriedFields(openedForm, draft, stored, editedFields(openedForm, draft, derived));
  // An entry the draft keeps is the very value its list holds.
  const placeOf = (field: string, entry: unknown) => {
    const list = carried.record[field];
    const at = Array.isArray(list) && entry !== undefined ? list.indexOf(entry) : -1;
    return at < 0 ? {} : { at };
  };
  const conflicts = carried.clashes.map(({ field, entry, stored: now, edited }) => ({
    field,
    ...(entry === undefined ? {} : { entry, ...placeOf(field, edited) }),
    stored: now,
    typed: edited,
  }));
  return { openedForm: stored, draft: carried.record, conflicts };
}

/** A field's key as a label: "installationDate" is "Installation Date", "hours.1.start" is "Hours 1 Start". */
export function fieldLabel(field: string): string {
  const words = field
    .split(/[._-]|(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Za-z])(?=[0-9])/)
    .filter((word) => word !== "");
  return words.map((word) => word.charAt(0).toUpperCase() + word.slice(1)).join(" ");
}

/** A field's caption in an editor's table; a field the table lacks is worded from its key. */
export function captionOf(fields: EditorFields, field: string): string {
  return Object.hasOwn(fields, field) ? fields[field].caption : fieldLabel(field);
}

function listed(labels: readonly string[]): string {
  if (labels.length < 2) return labels.join("");
  return `${labels.slice(0, -1).join(", ")} and ${labels[labels.length - 1]}`;
}

/** The refusal that names the fields another window changed too, as the editor's `fields` call them. */
export function conflictMessage(conflicts: readonly FieldConflict[], fields: EditorFields = {}): string {
  const names = listed([...new Set(conflicts.map((conflict) => conflictName(conflict, fields)))]);
  return `${CHANGED_ELSEWHERE}${names} while you edited it. Nothing was saved: what is stored now is shown beside your entry, and saving again stores yours.`;
}

/** A refusal because another window changed fields too: its message, the keys of its fields, first named first, and its conflicts. */
export class ConflictRefusal extends RefusalError {
  readonly conflicts: readonly FieldConflict[];

  constructor(conflicts: readonly FieldConflict[], fields: EditorFields) {
    super(conflictMessage(conflicts, fields), [...new Set(conflicts.map((conflict) => conflict.field))], "conflict");
    this.conflicts = conflicts;
  }
}

/** The refusal of a save that named `conflicts` (see ConflictRefusal). */
export function conflictRefusal(conflicts: readonly FieldConflict[], fields: EditorFields = {}): ConflictRefusal {
  return new ConflictRefusal(conflicts, fields);
}

/** Where an editor shows the first conflict a refusal names: its field, the place of its entry in the list, and the control to focus. */
export interface ConflictSpot {
  field: string;
  at?: number;
  control?: string;
}

/**
 * The spot of the first conflict `failure` names, as the editor's `fields`
 * place it: an entry of a list shown one entry at a time by its place and the
 * control of its first part that differs (of its first part when one side
 * removed it), any other conflict by its field's control; none for any other failure.
 */
export function conflictSpot(failure: unknown, fields: EditorFields): ConflictSpot | undefined {
  const [field] = conflictFields(failure);
  if (field === undefined) return undefined;
  const whole = { field, ...(fields[field]?.focus === undefined ? {} : { control: fields[field].focus }) };
  const conflict = failure instanceof ConflictRefusal ? failure.conflicts[0] : undefined;
  const shape = fields[field]?.entry;
  if (conflict?.at === undefined || shape?.focus === undefined) return whole;
  const parts = Object.keys(shape.parts);
  const { stored, typed, at } = conflict;
  const part = (isRecord(stored) && isRecord(typed) ? parts.find((key) => !unchanged(stored[key], typed[key])) : undefined) ?? parts[0];
  return part === undefined ? whole : { field, at, control: shape.focus(at, part) };
}

/** The keys of the fields a refusal names as changed in another window too, first named first; none for any other failure. */
export function conflictFields(failure: unknown): string[] {
  return failure instanceof RefusalError && failure.kind === "conflict" ? [...failure.fields] : [];
}

/** Whether a form still holds what the owner typed where a conflict was shown: the field's value, or the entry in its list. */
export function stillTyped(conflict: FieldConflict, form: JsonRecord): boolean {
  const value = form[conflict.field];
  if (conflict.entry === undefined) return value === conflict.typed;
  return Array.isArray(value) && (conflict.typed === undefined || value.includes(conflict.typed));
}

/** What a conflict is called: a whole field by its caption, an entry of a list as the owner knows it. */
export function conflictName(conflict: FieldConflict, fields: EditorFields = {}): string {
  if (conflict.entry === undefined) return captionOf(fields, conflict.field);
  const entry = conflict.stored ?? conflict.typed;
  const shape = fields[conflict.field]?.entry;
  if (shape !== undefined) return shape.name(entry);
  if (typeof entry === "string") return entry;
  const name = isRecord(entry) ? [textOf(entry.name) || textOf(entry.text), textOf(entry.sku)].filter((part) => part.trim() !== "").join(" ") : "";
  return name || `${captionOf(fields, conflict.field)} ${conflict.entry}`;
}

// A record by what its editor shows of it: a day of opening hours by its
// times, a product line by its quantity, anything else by its name.
function shownRecord(record: JsonRecord): string {
  if (typeof record.open === "boolean" && "start" in record) return record.open ? `${textOf(record.start)}–${textOf(record.end)}` : "Closed";
  if (typeof record.quantity === "string" || typeof record.quantity === "number") return [String(record.quantity), textOf(record.unitOfMeasure)].join(" ").trim();
  return textOf(record.name) || textOf(record.text) || "(changed)";
}

/** A stored or typed value as the line beside a field shows it. */
export function shownValue(value: unknown): string {
  if (value === undefined || value === null || value === "") return "(empty)";
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  if (Array.isArray(value)) return value.length === 0 ? "(empty)" : value.map(shownValue).join(", ");
  return isRecord(value) ? shownRecord(value) : "(changed)";
}

/** One side of a conflict as the line beside it shows it: an entry that side removed is "(removed)". */
export function shownSide(conflict: FieldConflict, value: unknown, fields: EditorFields = {}): string {
  if (conflict.entry !== undefined && value === undefined) return "(removed)";
  const shown = fields[conflict.field]?.shown;
  return shown ? shown(value) : shownValue(value);
}

/** A line beside the message: what is named, as stored now and as the owner typed it. */
export interface ConflictLine {
  name: string;
  stored: string;
  typed: string;
}

const partShown = (part: EntryPart | undefined, value: unknown) => (part?.shown ? part.shown(value) : shownValue(value));

// An entry whole, by each of its parts: "Quantity 1 Kg, Selling Price 2,600.00".
function shownEntry(shape: EntryShape, entry: unknown): string {
  if (!isRecord(entry)) return shownValue(entry);
  return Object.entries(shape.parts)
    .map(([key, part]) => `${part.caption} ${partShown(part, entry[key])}`)
    .join(", ");
}

/** The lines that show conflicts beside the message (see conflictLines); a field that follows another in conflict is shown through it. */
export function conflictsLines(conflicts: readonly FieldConflict[], fields: EditorFields = {}): ConflictLine[] {
  const fieldsInConflict = new Set(conflicts.map((conflict) => conflict.field));
  return conflicts
    .filter((conflict) => !fieldsInConflict.has(fields[conflict.field]?.follows ?? ""))
    .flatMap((conflict) => conflictLines(conflict, fields));
}

/**
 * The lines that show a conflict beside the message: a whole field as one
 * line; an entry both windows changed as one line for each part that differs,
 * named by the entry and the part; an entry one side removed as one line.
 */
export function conflictLines(conflict: FieldConflict, fields: EditorFields = {}): ConflictLine[] {
  const name = conflictName(conflict, fields);
  const shape = fields[conflict.field]?.entry;
  const { stored, typed } = conflict;
  if (conflict.entry !== undefined && shape !== undefined) {
    if (isRecord(stored) && isRecord(typed)) {
      const differing = Object.entries(shape.parts).filter(([key]) => !unchanged(stored[key], typed[key]));
      if (differing.length > 0) {
        return differing.map(([key, part]) => ({ name: `${name} · ${part.caption}`, stored: partShown(part, stored[key]), typed: partShown(part, typed[key]) }));
      }
    }
    const whole = (value: unknown) => (value === undefined ? "(removed)" : shownEntry(shape, value));
    return [{ name, stored: whole(stored), typed: whole(typed) }];
  }
  return [{ name, stored: shownSide(conflict, stored, fields), typed: shownSide(conflict, typed, fields) }];
}
