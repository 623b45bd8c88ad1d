// A screen edits a whole record or section as it showed it, and sends it
// whole. Another copy of the program may have stored the same record since:
// sending the screen's copy would put back every field that copy changed.
// Instead only the fields the screen's edit changed are carried onto the
// record as now stored; an edit of a field the other copy changed too (to
// another value) no longer applies, and nothing of it is stored.
import { sameJson } from "./canonicalJson";
import { isRecord, type JsonRecord } from "./json";

/** Marks an edit that no longer applies to the stored record. */
export const STALE = Symbol("stale");

const unchanged = (before: unknown, after: unknown) => before === after || sameJson(before, after);

/**
 * The fields whose value `edited` changed from `origin` (a field one of them
 * lacks counts as changed when the other has it), leaving out `ignored`.
 */
export function editedFields(origin: JsonRecord, edited: JsonRecord, ignored: readonly string[] = []): string[] {
  const fields = new Set([...Object.keys(origin), ...Object.keys(edited)]);
  return [...fields].filter((field) => !ignored.includes(field) && !unchanged(origin[field], edited[field]));
}

/** `stored` with the named fields as `edited` holds them (dropped where it lacks them). */
export function withFieldsOf(stored: JsonRecord, edited: JsonRecord, fields: readonly string[]): JsonRecord {
  const carried: JsonRecord = { ...stored };
  for (const field of fields) {
    if (edited[field] === undefined) delete carried[field];
    else carried[field] = edited[field];
  }
  return carried;
}

/**
 * What to store for an edit that began from `origin` and gave `edited`, now
 * that `stored` is held: `stored` with the fields the edit changed set as the
 * edit left them. `STALE` when another writer changed one of those fields to
 * another value, or removed (`undefined`) the record the edit changed. Values
 * that are not records are one field. The fields named in `derived` never tell a change (they are worked
 * out afresh, or stamped at each save): the edit's are taken when it changed
 * anything else.
 */
export function carriedEdit<T>(origin: T, edited: T, stored: T, derived: readonly string[] = []): T | typeof STALE {
  if (unchanged(origin, stored)) return edited;
  if (!isRecord(origin) || !isRecord(edited) || !isRecord(stored)) {
    if (unchanged(origin, edited)) return stored;
    return unchanged(edited, stored) ? edited : STALE;
  }
  const fields = editedFields(origin, edited, derived);
  if (fields.length === 0) return stored;
  if (fields.some((field) => !unchanged(origin[field], stored[field]) && !unchanged(edited[field], stored[field]))) return STALE;
  const stamped = derived.filter((field) => edited[field] !== undefined);
  return withFieldsOf(stored, edited, [...fields, ...stamped]) as T;
}
