// The last state that passed the whole-state check, kept for the check of the
// next one, with tables of its lists: by id and by each member that must stay
// unique, and by the request a record names. Lists and records are replaced,
// never changed in place, so a table stays true for as long as its list does.
// Each table is built the first time a check asks for it and is then brought
// up to date from the records that each later passing state replaced, so that
// an action that changes a few records pays for those alone. It also keeps
// the notes of what its check set aside as left as stored; a value held
// twice in a member that must stay unique has no one holder in its table, so
// such a table is never brought up to date but built again.
import type { JsonRecord } from "../values/json";
import { listDifference } from "../state/stateChanges";
import type { SetAsideNote } from "../values/storedJudge";
import type { CheckedTables } from "./workspaceCheck";

/** Which records of a list an edit replaced, and the records it put in their place or added. */
export interface ListEdit {
  put: JsonRecord[];
  replaced: ReadonlySet<JsonRecord>;
}

// Each value of a member, and the record of the list holding it.
interface HolderTable {
  list: string;
  member: string;
  holders: Map<unknown, JsonRecord>;
}

// Each value of a member, and every record of the list holding it.
interface GroupTable {
  list: string;
  member: string;
  groups: Map<unknown, JsonRecord[]>;
}

export interface PassedState {
  /** Its members as they were when it passed. */
  members: JsonRecord;
  holderTables: Map<string, HolderTable>;
  groupTables: Map<string, GroupTable>;
  /** What its check set aside, each once. */
  setAside: readonly SetAsideNote[];
  /** The values held more than once, by list and member. */
  repeated: ReadonlyMap<string, ReadonlySet<unknown>>;
}

// Each note once: a record by the record, a repeat by its value, members by their path.
function distinctNotes(notes: readonly SetAsideNote[]): SetAsideNote[] {
  const seen = new Set<unknown>();
  return notes.filter((note) => {
    const key = note.kind === "record" ? note.record : note.kind === "repeat" ? `${note.list} ${note.member} ${JSON.stringify(note.value)}` : `${note.path.join(" ")} ${note.members.join(" ")}`;
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

function repeatedValues(notes: readonly SetAsideNote[]): Map<string, Set<unknown>> {
  const repeated = new Map<string, Set<unknown>>();
  for (const note of notes) {
    if (note.kind !== "repeat") continue;
    const key = `${note.list} ${note.member}`;
    repeated.set(key, (repeated.get(key) ?? new Set()).add(note.value));
  }
  return repeated;
}

/** Whether the list held `value` in `member` more than once when the state passed. */
export function isRepeated(passed: PassedState, list: string, member: string, value: unknown): boolean {
  return passed.repeated.get(`${list} ${member}`)?.has(value) === true;
}

// How a list of `earlier` became the one `state` holds, as the records it
// replaced and put; none when the list is not a list in both, or holds a record twice.
function editOf(earlier: PassedState, state: JsonRecord, list: string): ListEdit | undefined {
  const before = earlier.members[list];
  const after = state[list];
  if (before === after) return { put: [], replaced: new Set() };
  if (!Array.isArray(before) || !Array.isArray(after)) return undefined;
  const { added, removed, repeated } = listDifference(before, after);
  return repeated ? undefined : { put: added as JsonRecord[], replaced: new Set(removed as JsonRecord[]) };
}

/**
 * A state that passed the whole check, with the tables that check built, and
 * those of `earlier` taken over and brought up to date for each list it holds
 * unchanged or holds with some records replaced, put or left out (as a list
 * rebuilt from the stored one is); no other table is built yet. `earlier`
 * must not be read again.
 */
export function passedState(state: JsonRecord, checked: CheckedTables, earlier?: PassedState): PassedState {
  const setAside = distinctNotes(checked.setAside);
  const repeated = repeatedValues(setAside);
  const built = new Map<string, HolderTable>();
  const keep = (list: string, member: string, holders: ReadonlyMap<unknown, JsonRecord>) =>
    built.set(`${list} ${member}`, { list, member, holders: holders as Map<unknown, JsonRecord> });
  for (const [list, holders] of Object.entries(checked.byId)) keep(list, "id", holders);
  for (const [list, holders] of Object.entries(checked.byNumber)) keep(list, "number", holders);
  const passed: PassedState = { members: { ...state }, holderTables: new Map(), groupTables: new Map(), setAside, repeated };
  const heldOnce = (key: string) => !repeated.has(key) && !earlier?.repeated.has(key);
  if (earlier !== undefined) {
    const edits = new Map<string, ListEdit | undefined>();
    const editFor = (list: string) => {
      if (!edits.has(list)) edits.set(list, editOf(earlier, state, list));
      return edits.get(list);
    };
    for (const [key, table] of earlier.holderTables) if (!built.has(key) && heldOnce(key) && editFor(table.list)) passed.holderTables.set(key, table);
    for (const [key, table] of earlier.groupTables) if (editFor(table.list)) passed.groupTables.set(key, table);
    updateTables(passed, edits);
  }
  for (const [key, table] of built) passed.holderTables.set(key, table);
  return passed;
}

function listOf(passed: PassedState, list: string): readonly JsonRecord[] {
  return passed.members[list] as JsonRecord[];
}

/**
 * The record of the list holding each value of `member`. Only a value that
 * one record at most holds may be looked up: an id, or a number that must
 * stay unique, but not the blank of an optional member.
 */
export function holdersOf(passed: PassedState, list: string, member: string): ReadonlyMap<unknown, JsonRecord> {
  const key = `${list} ${member}`;
  let table = passed.holderTables.get(key);
  if (table === undefined) {
    table = { list, member, holders: new Map() };
    for (const record of listOf(passed, list)) table.holders.set(record[member], record);
    passed.holderTables.set(key, table);
  }
  return table.holders;
}

/** The records of the list holding each value of `member`. */
export function groupsOf(passed: PassedState, list: string, member: string): ReadonlyMap<unknown, readonly JsonRecord[]> {
  const key = `${list} ${member}`;
  let table = passed.groupTables.get(key);
  if (table === undefined) {
    table = { list, member, groups: new Map() };
    for (const record of listOf(passed, list)) addToGroup(table, record);
    passed.groupTables.set(key, table);
  }
  return table.groups;
}

function addToGroup(table: GroupTable, record: JsonRecord): void {
  const value = record[table.member];
  const group = table.groups.get(value);
  if (group === undefined) table.groups.set(value, [record]);
  else group.push(record);
}

function removeFromGroup(table: GroupTable, record: JsonRecord): void {
  const value = record[table.member];
  const group = table.groups.get(value) ?? [];
  const at = group.indexOf(record);
  if (at >= 0) group.splice(at, 1);
  if (group.length === 0) table.groups.delete(value);
}

/**
 * The state that passed after `passed`, made of it by `edits`: its tables are
 * taken over and brought up to date, so `passed` must not be read again.
 */
export function passedAfter(passed: PassedState, state: JsonRecord, edits: ReadonlyMap<string, ListEdit>, setAside: readonly SetAsideNote[] = []): PassedState {
  updateTables(passed, edits);
  const notes = distinctNotes(setAside);
  return { members: { ...state }, holderTables: passed.holderTables, groupTables: passed.groupTables, setAside: notes, repeated: repeatedValues(notes) };
}

// Brings each table of `passed` up to date with its list's edit, if any.
function updateTables(passed: PassedState, edits: ReadonlyMap<string, ListEdit | undefined>): void {
  for (const table of passed.holderTables.values()) {
    const edit = edits.get(table.list);
    if (edit === undefined) continue;
    for (const record of edit.replaced) if (table.holders.get(record[table.member]) === record) table.holders.delete(record[table.member]);
    for (const record of edit.put) table.holders.set(record[table.member], record);
  }
  for (const table of passed.groupTables.values()) {
    const edit = edits.get(table.list);
    if (edit === undefined) continue;
    for (const record of edit.replaced) removeFromGroup(table, record);
    for (const record of edit.put) addToGroup(table, record);
  }
}
