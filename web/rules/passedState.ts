// The last state that passed the whole-state check, kept for the check of the
// next one, with tables of its lists: by id and by each member that must stay
// unique, and by the request a record names. Lists and records are replaced,
// never changed in place, so a table stays true for as long as its list does.
// Each table is built the first time a check asks for it and is then brought
// up to date from the records that each later passing state replaced, so that
// an action that changes a few records pays for those alone.
import type { JsonRecord } from "./json";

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
}

/**
 * A state that passed, with the tables of `earlier` whose lists it holds
 * unchanged taken over, and no other table built yet; `earlier` must not be
 * read again.
 */
export function passedState(state: JsonRecord, earlier?: PassedState): PassedState {
  const kept = <T extends { list: string }>(tables: Map<string, T> | undefined) =>
    new Map([...(tables ?? [])].filter(([, table]) => earlier?.members[table.list] === state[table.list]));
  return { members: { ...state }, holderTables: kept(earlier?.holderTables), groupTables: kept(earlier?.groupTables) };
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
export function passedAfter(passed: PassedState, state: JsonRecord, edits: ReadonlyMap<string, ListEdit>): PassedState {
  for (const table of passed.holderTables.values()) {
    const edit = edits.get(table.list);
    if (edit === undefined) continue;
    for (const record of edit.replaced) table.holders.delete(record[table.member]);
    for (const record of edit.put) table.holders.set(record[table.member], record);
  }
  for (const table of passed.groupTables.values()) {
    const edit = edits.get(table.list);
    if (edit === undefined) continue;
    for (const record of edit.replaced) removeFromGroup(table, record);
    for (const record of edit.put) addToGroup(table, record);
  }
  return { members: { ...state }, holderTables: passed.holderTables, groupTables: passed.groupTables };
}
