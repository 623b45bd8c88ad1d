// Each editor declares its fields in one table: the caption its screen shows a
// field by, how a value is shown in the owner's words (a chosen record by its
// name, a status by its word), the control the focus goes to, and for a list
// how an entry is called and what its parts are. A refusal because another
// window changed a field too, the lines shown beside it and the focus all
// take the field from there.
import { formatMoney, parseFixed } from "../values/amounts";
import { textOf, type JsonRecord } from "../values/json";

/** A part of a list's entry the owner edits, e.g. a product line's selling price. */
export interface EntryPart {
  caption: string;
  shown?: (value: unknown) => string;
}

/** How the owner knows an entry of a list field. */
export interface EntryShape {
  /** The entry as the owner knows it, e.g. a product line by its product. */
  name: (entry: unknown) => string;
  /** The parts of an entry the owner edits. */
  parts: Readonly<Record<string, EntryPart>>;
  /**
   * For a list its editor shows one entry at a time, the id of the control of
   * a part of the entry at place `at`: a refusal over that entry turns the
   * list's pager to it and focuses the part that differs.
   */
  focus?: (at: number, part: string) => string;
}

/** One field of an editor. */
export interface EditorField {
  /** The caption the editor's screen shows the field by. */
  caption: string;
  /** A value as the screen shows it; a plain value as it is when not given. */
  shown?: (value: unknown) => string;
  /** The id of the control the focus goes to when a refusal names the field. */
  focus?: string;
  /** For an editor that draws only the part of its form shown, the part (as that editor numbers them) that holds the control. */
  shownIn?: number;
  /** For a list, how its entries are known and shown. */
  entry?: EntryShape;
  /** The field whose choice sets this one too (a service's rate follows the service): shown through that field when both conflict. */
  follows?: string;
}

/** An editor's fields by key. */
export type EditorFields = Readonly<Record<string, EditorField>>;

/** A table of fields that only have captions of their own. */
export function captionedFields(captions: Readonly<Record<string, string>>): EditorFields {
  return Object.fromEntries(Object.entries(captions).map(([field, caption]) => [field, { caption }]));
}

/** The ids of the controls of a table's fields, by key, for the fields that have one. */
export function focusIds(fields: EditorFields): Readonly<Record<string, string>> {
  return Object.fromEntries(Object.entries(fields).flatMap(([field, { focus }]) => (focus === undefined ? [] : [[field, focus]])));
}

/** The id of a part's control of the entry at place `at` of a list shown one entry at a time inside the group of id `group`. */
export const entryControlId = (group: string) => (at: number, part: string) => `${group}-${at}-${part}`;

/** A record's status, chosen as Active or Inactive. */
export const STATUS_FIELD: EditorField = { caption: "Status", shown: (value) => (value === false ? "Inactive" : "Active") };

// The size of a picture held as a data address, near enough to tell two apart.
function pictureSize(picture: string): string {
  const bytes = Math.round(((picture.length - picture.indexOf(",") - 1) * 3) / 4);
  return bytes < 1024 ? `${bytes} bytes` : `${(bytes / 1024).toFixed(1)} KB`;
}

/** A picture, which the owner knows by whether there is one and by its size. */
export const pictureField = (caption: string): EditorField => ({
  caption,
  shown: (value) => (typeof value === "string" && value !== "" ? `A picture of ${pictureSize(value)}` : "No picture"),
});

/** A box ticked or not. */
export const tickedField = (caption: string): EditorField => ({ caption, shown: (value) => (value === true ? "Ticked" : "Not ticked") });

/** An amount the owner types or the store holds as text, shown as money ("LKR 2,600.00"); a text that is no amount as typed. */
export const moneyShown =
  (currency: string) =>
  (value: unknown): string => {
    if ((typeof value !== "string" && typeof value !== "number") || String(value).trim() === "") return "(empty)";
    try {
      return formatMoney(parseFixed(value, 2), currency);
    } catch {
      return String(value);
    }
  };

/** A record a field chose that its list no longer holds: shown so rather than by its id. */
export const REMOVED_RECORD = "(no longer listed)";

/** A chosen record, or a list of them, by name, as the screen's choices show them. */
export const recordShown =
  (records: readonly JsonRecord[] | undefined) =>
  (value: unknown): string => {
    const named = (id: unknown) => textOf((records ?? []).find((record) => record.id === id)?.name) || REMOVED_RECORD;
    const ids = (Array.isArray(value) ? value : [value]).filter((id) => id !== "" && id !== undefined && id !== null);
    return ids.length === 0 ? "(empty)" : ids.map(named).join(", ");
  };
