// A screen edits a whole record or section as it showed it, and sends it
// whole. Another copy of the program may have stored the same record since:
// sending the screen's copy would put back every field that copy changed.
// Instead only the fields the screen's edit changed are carried onto the
// record as now stored; an edit of a field the other copy changed too (to
// another value) no longer applies, and nothing of it is stored. A list whose
// entries are each known by a key of their own (an id, a rate version, the
// text of an item stored before items had ids, a name) is carried entry by
// entry: an entry the other copy added stays, one the screen removed goes,
// and only an entry both changed in the same part, or one removed and the
// other changed, no longer applies.
import { sameJson } from "../values/canonicalJson";
import { isRecord, type JsonRecord } from "../values/json";

/** Marks an edit that no longer applies to the stored record. */
export const STALE = Symbol("stale");

/** Whether a value is as it was: the same data, whatever the order of its keys. */
export function unchanged(before: unknown, after: unknown): boolean {
  return sameJson(before, after);
}

/**
 * The fields whose value `edited` changed from `before` (a field one of them
 * lacks counts as changed when the other has it), leaving out `ignored`.
 */
export function editedFields(before: JsonRecord, edited: JsonRecord, ignored: readonly string[] = []): string[] {
  const fields = new Set([...Object.keys(before), ...Object.keys(edited)]);
  return [...fields].filter((field) => !ignored.includes(field) && !unchanged(before[field], edited[field]));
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

/** An entry of a list, or a whole field, that both sides changed to other values: as stored now, and as edited (none where removed). */
export interface Clash {
  /** The entry's key in its list; none when the field is one value. */
  entry?: string;
  stored: unknown;
  edited: unknown;
}

/** A field carried from its three sides: its value, holding the edit's where they clash, and the clashes. */
export interface CarriedField {
  value: unknown;
  clashes: Clash[];
}

type KeyOf = (entry: unknown) => string | undefined;

// A name is its own key, whatever its letter case; a record is known by the
// first of these fields that every record of every side holds (items stored
// before they had ids by their text).
const nameKey: KeyOf = (entry) => (typeof entry === "string" ? entry.trim().toLowerCase() : undefined);
const RECORD_KEYS = ["id", "version", "text"];
const recordKey = (key: string): KeyOf => (entry) => (isRecord(entry) && typeof entry[key] === "string" && entry[key] !== "" ? entry[key] : undefined);

// The key the entries of the lists are known by: one that every entry has, distinct within its list; none when no key is.
function entryKeyOf(lists: readonly unknown[][]): KeyOf | undefined {
  const distinct = (keyOf: KeyOf) =>
    lists.every((list) => {
      const keys = list.map(keyOf);
      return keys.every((key) => key !== undefined && key !== "") && new Set(keys).size === keys.length;
    });
  return [nameKey, ...RECORD_KEYS.map(recordKey)].find(distinct);
}

// One value: the side that changed it, or the edit's with a clash when both changed it to others.
function carriedWhole(before: unknown, edited: unknown, stored: unknown, same = unchanged): CarriedField {
  if (same(before, edited) || same(edited, stored)) return { value: stored, clashes: [] };
  if (same(before, stored)) return { value: edited, clashes: [] };
  return { value: edited, clashes: [{ stored, edited }] };
}

// One entry of a list: a record both sides changed part by part (a reworded
// checklist item keeps the other side's tick), where a part both changed to
// others clashes and the entry keeps the other side's parts beside the edit's;
// anything else as one value.
function carriedEntry(before: unknown, edited: unknown, stored: unknown, same: (a: unknown, b: unknown) => boolean): CarriedField {
  if (!isRecord(before) || !isRecord(edited) || !isRecord(stored) || same(before, edited) || same(before, stored)) return carriedWhole(before, edited, stored, same);
  const carried = carriedFields(before, edited, stored, editedFields(before, edited));
  return { value: carried.record, clashes: carried.clashes.length > 0 ? [{ stored, edited: carried.record }] : [] };
}

// The stored list with each entry carried as one value, in the stored order;
// entries only the edit holds come after the entry they follow in it, and
// after the entries the other writer added there.
function carriedEntries(before: unknown[], edited: unknown[], stored: unknown[], keyOf: KeyOf): CarriedField {
  const byKey = (list: unknown[]) => new Map(list.map((entry) => [keyOf(entry) as string, entry]));
  // Names are the same whatever their letter case: the one stored first stays.
  const same = keyOf === nameKey ? (a: unknown, b: unknown) => a === b || (a !== undefined && b !== undefined) : unchanged;
  const [earlier, mine, theirs] = [byKey(before), byKey(edited), byKey(stored)];
  const taken = new Map<string, unknown>();
  const clashes: Clash[] = [];
  for (const key of new Set([...earlier.keys(), ...mine.keys(), ...theirs.keys()])) {
    const carried = carriedEntry(earlier.get(key), mine.get(key), theirs.get(key), same);
    taken.set(key, carried.value);
    clashes.push(...carried.clashes.map((clash) => ({ ...clash, entry: key })));
  }
  const following = new Map<string | undefined, unknown[]>();
  let anchor: string | undefined;
  for (const [key] of mine) {
    if (theirs.has(key)) anchor = key;
    else if (taken.get(key) !== undefined) following.set(anchor, [...(following.get(anchor) ?? []), taken.get(key)]);
  }
  const value: unknown[] = [];
  let pending = following.get(undefined) ?? [];
  for (const [key] of theirs) {
    if (earlier.has(key)) {
      value.push(...pending);
      pending = [];
    }
    if (taken.get(key) !== undefined) value.push(taken.get(key));
    pending = [...pending, ...(following.get(key) ?? [])];
  }
  value.push(...pending);
  return { value, clashes };
}

/**
 * A field of a record an edit changed from `before` to `edited`, carried
 * onto `stored`: a list both changed whose entries each have a key of their
 * own entry by entry, any other value whole (a list only one side changed is
 * as that side left it, in its order).
 */
export function carriedField(before: unknown, edited: unknown, stored: unknown): CarriedField {
  const lists = [before, edited, stored].map((side) => side ?? []);
  const bothChanged = !unchanged(before, edited) && !unchanged(before, stored);
  if (bothChanged && edited !== undefined && lists.every(Array.isArray)) {
    const keyOf = entryKeyOf(lists as unknown[][]);
    if (keyOf) return carriedEntries(...(lists as [unknown[], unknown[], unknown[]]), keyOf);
  }
  return carriedWhole(before, edited, stored);
}

/**
 * `stored` with the `fields` an edit changed from `before` to `edited`
 * carried onto it (see carriedField), and the clashes of each.
 */
export function carriedFields(before: JsonRecord, edited: JsonRecord, stored: JsonRecord, fields: readonly string[]): { record: JsonRecord; clashes: (Clash & { field: string })[] } {
  const values: JsonRecord = {};
  const clashes: (Clash & { field: string })[] = [];
  for (const field of fields) {
    const carried = carriedField(before[field], edited[field], stored[field]);
    values[field] = carried.value;
    clashes.push(...carried.clashes.map((clash) => ({ field, ...clash })));
  }
  return { record: withFieldsOf(stored, values, fields), clashes };
}

/**
 * What to store for an edit that began from `before` and gave `edited`, now
 * that `stored` is held: `stored` with the fields the edit changed carried
 * onto it (see carriedField). `STALE` when another writer changed a field, or
 * an entry of a list, that the edit changed to another value, or removed
 * (`undefined`) the record the edit changed. Values that are not records are
 * one field. The fields named in `derived` never tell a change (they are
 * worked out afresh, or stamped at each save): the edit's are taken when it
 * changed anything else.
 */
export function carriedEdit<T>(before: T, edited: T, stored: T, derived: readonly string[] = []): T | typeof STALE {
  if (unchanged(before, stored)) return edited;
  if (!isRecord(before) || !isRecord(edited) || !isRecord(stored)) {
    if (unchanged(before, edited)) return stored;
    return unchanged(edited, stored) ? edited : STALE;
  }
  const fields = editedFields(before, edited, derived);
  if (fields.length === 0) return stored;
  const carried = carriedFields(before, edited, stored, fields);
  if (carried.clashes.length > 0) return STALE;
  const stamped = derived.filter((field) => edited[field] !== undefined);
  return withFieldsOf(carried.record, edited, stamped) as T;
}
