// What an action changed in the workspace state, in the form the native side
// applies to its stored state: top-level members set or removed whole, and
// lists rebuilt from runs of the stored list plus the new elements. Records are
// replaced, never changed in place, so a member or element that is the very
// same value as before is unchanged and is not sent.
import { fail } from "../values/failure";
import { isRecord, type JsonRecord } from "../values/json";

/** A run of the stored list, `[from, to)`, or new elements in order. */
export type ListSegment = [number, number] | { put: unknown[] };

export interface StateChanges {
  set?: JsonRecord;
  remove?: string[];
  lists?: Record<string, ListSegment[]>;
}

const INVALID_STATE = "Invalid workspace state";
const CHANGE_KINDS = ["set", "remove", "lists"];

const present = (state: JsonRecord, key: string) => Object.hasOwn(state, key) && state[key] !== undefined;

// Each element of the new list is found in the stored one, first right after
// the element before it (the common case: a run goes on), else by a search of
// the whole stored list: a scan while the misses are few (an action adds or
// replaces a handful of records), a lookup table once they are many. A stored
// element is kept at most once, as the native side requires, so the changes
// never build more than the stored list and what they put: an element met a
// second time is put.
const SCANNED_MISSES = 32;

// The segments that make `next` of `base`, and whether `next` holds an element of `base` twice.
function listSegments(base: readonly unknown[], next: readonly unknown[]): { segments: ListSegment[]; repeated: boolean } {
  const segments: ListSegment[] = [];
  let repeated = false;
  let positions: Map<unknown, number> | undefined;
  let misses = 0;
  const positionOf = (value: unknown): number | undefined => {
    misses += 1;
    if (!positions && misses <= SCANNED_MISSES) {
      const found = base.indexOf(value);
      return found < 0 ? undefined : found;
    }
    if (!positions) {
      positions = new Map();
      for (let index = base.length - 1; index >= 0; index -= 1) positions.set(base[index], index);
    }
    return positions.get(value);
  };
  const kept = new Uint8Array(base.length);
  let added: unknown[] | undefined;
  let at = 0;
  while (at < next.length) {
    const found = positionOf(next[at]);
    if (found !== undefined && kept[found]) repeated = true;
    if (found === undefined || kept[found]) {
      if (!added) segments.push({ put: (added = []) });
      added.push(next[at]);
      at += 1;
      continue;
    }
    added = undefined;
    let end = found;
    do {
      kept[end] = 1;
      end += 1;
      at += 1;
    } while (at < next.length && end < base.length && !kept[end] && base[end] === next[at]);
    segments.push([found, end]);
  }
  return { segments, repeated };
}

/** How a list differs from the one it was made of, by identity: what it adds, what it leaves out, and whether it takes an element twice. */
export interface ListDifference {
  added: unknown[];
  removed: unknown[];
  repeated: boolean;
}

/** The difference that the segments of a list make to `base`; the runs kept are few, so what they leave out is found between them. */
export function segmentsDifference(base: readonly unknown[], segments: readonly ListSegment[]): ListDifference {
  const difference: ListDifference = { added: [], removed: [], repeated: false };
  const runs: Array<[number, number]> = [];
  for (const segment of segments) {
    if (Array.isArray(segment)) runs.push(segment);
    else for (const element of segment.put) difference.added.push(element);
  }
  let next = 0;
  for (const [from, to] of runs.sort((a, b) => a[0] - b[0])) {
    if (from < next) difference.repeated = true;
    for (let index = next; index < from; index += 1) difference.removed.push(base[index]);
    next = Math.max(next, to);
  }
  for (let index = next; index < base.length; index += 1) difference.removed.push(base[index]);
  return difference;
}

/** How `next` differs from `base`, by identity. */
export function listDifference(base: readonly unknown[], next: readonly unknown[]): ListDifference {
  const { segments, repeated } = listSegments(base, next);
  const difference = segmentsDifference(base, segments);
  return { ...difference, repeated: repeated || difference.repeated };
}

const unchangedList = (segments: ListSegment[], base: readonly unknown[]) =>
  segments.length === 0 ? base.length === 0 : segments.length === 1 && Array.isArray(segments[0]) && segments[0][0] === 0 && segments[0][1] === base.length;

/** The changes that turn `base` into `next`; empty when every member is the same value. */
export function stateChanges(base: JsonRecord, next: JsonRecord): StateChanges {
  const set: JsonRecord = {};
  const lists: Record<string, ListSegment[]> = {};
  const remove = Object.keys(base).filter((key) => present(base, key) && !present(next, key));
  for (const key of Object.keys(next)) {
    const before = present(base, key) ? base[key] : undefined;
    const after = next[key];
    if (after === undefined || after === before) continue;
    if (Array.isArray(before) && Array.isArray(after)) {
      const { segments } = listSegments(before, after);
      if (!unchangedList(segments, before)) lists[key] = segments;
    } else {
      Object.defineProperty(set, key, { value: after, enumerable: true, writable: true, configurable: true });
    }
  }
  const changes: StateChanges = {};
  if (Object.keys(set).length > 0) changes.set = set;
  if (remove.length > 0) changes.remove = remove;
  if (Object.keys(lists).length > 0) changes.lists = lists;
  return changes;
}

/** True when the changes change nothing. */
export function isEmptyChanges(changes: StateChanges): boolean {
  return changes.set === undefined && changes.remove === undefined && changes.lists === undefined;
}

const isIndex = (value: unknown): value is number => typeof value === "number" && Number.isInteger(value);

function rebuiltList(base: unknown, segments: unknown): unknown[] {
  if (!Array.isArray(base) || !Array.isArray(segments)) fail(INVALID_STATE);
  const list: unknown[] = [];
  const runs: Array<[number, number]> = [];
  for (const segment of segments) {
    if (Array.isArray(segment)) {
      const [from, to] = segment;
      if (segment.length !== 2 || !isIndex(from) || !isIndex(to) || from < 0 || from >= to || to > base.length) fail(INVALID_STATE);
      runs.push([from, to]);
      for (let index = from; index < to; index += 1) list.push(base[index]);
    } else if (isRecord(segment) && Object.keys(segment).length === 1 && Array.isArray(segment.put)) {
      for (const element of segment.put) list.push(element);
    } else {
      fail(INVALID_STATE);
    }
  }
  if (segmentsDifference(base, runs).repeated) fail(INVALID_STATE);
  return list;
}

/**
 * The state the changes make of `base`, sharing every unchanged member and
 * element with it; `base` is not changed. Malformed changes are refused with
 * the message the native side gives for them.
 */
export function applyStateChanges(base: JsonRecord, changes: unknown): JsonRecord {
  if (!isRecord(changes) || Object.keys(changes).some((kind) => !CHANGE_KINDS.includes(kind))) fail(INVALID_STATE);
  const { set = {}, remove = [], lists = {} } = changes;
  if (!isRecord(set) || !isRecord(lists) || !Array.isArray(remove) || remove.some((key) => typeof key !== "string")) fail(INVALID_STATE);
  const named = [...Object.keys(set), ...(remove as string[]), ...Object.keys(lists)];
  if (new Set(named).size !== named.length) fail(INVALID_STATE);
  const entries = new Map(Object.entries(base));
  for (const key of remove as string[]) entries.delete(key);
  for (const [key, segments] of Object.entries(lists)) entries.set(key, rebuiltList(entries.get(key), segments));
  for (const [key, value] of Object.entries(set)) entries.set(key, value);
  return Object.fromEntries(entries);
}
