// Another tool, an older file or a damaged copy may have put into the store a
// value the program never writes (a fraction of a minute, "90" as text, -1, a
// list, a link to a record that is gone, a number twice). The owner mends such
// a record in its own editor; meanwhile a save is judged by what it changed,
// rule by rule:
// - the rules of a record alone, or of some settings members: set aside for a
//   record or members left exactly as stored;
// - a link from a record to the records it names: set aside for a record left
//   as stored whose stored copy broke it among the stored records too; a save
//   that breaks it (a new link, a target taken away) is refused, and so is a
//   save of the record itself, naming it and the field, unless no editor of
//   the record changes the members that hold the link and the save keeps them
//   as stored;
// - a rule of a member no editor changes (a record's number or id): set aside
//   while the record keeps that member as stored, whatever else it changes;
// - the uniqueness of a member in a list: a repeat is set aside while every
//   record holding it keeps that value as stored (an id, which names the
//   record: while no more records hold it than were stored), and so is a
//   value of the wrong type (a number stored as a number); a save that makes
//   a new repeat is refused.
// Whatever is set aside is told as a note, so that a later check can tell
// whether it is still left as stored. A document may be added to a record
// whatever else it holds: a record whose save only added documents after its
// stored ones is judged as stored, and those documents are held to their own
// rules.
import { checkAttachments } from "./attachments";
import { sameJson } from "./canonicalJson";
import { fail, type Refusal } from "./failure";
import { isRecord, type JsonRecord } from "./json";

/** Records of a list by id. */
export interface RecordLookup {
  get(id: unknown): JsonRecord | undefined;
  has(id: unknown): boolean;
}

/** The lists of a state, each by id. */
export type ListLookups = Readonly<Record<string, RecordLookup>>;

/** The records a rule reads beside its own: the state's or catalog's lists, by id and whole. */
export interface Records {
  lookups: ListLookups;
  list(name: string): readonly JsonRecord[];
}

/** What a judge set aside: a record, some members, or a value repeated in a member of a list. */
export type SetAsideNote =
  | { kind: "record"; list: string; record: unknown }
  | { kind: "members"; path: readonly string[]; members: readonly string[] }
  | { kind: "repeat"; list: string; member: string; value: unknown };

/** How the values of a member must stay unique: values left out, and whether a value must be a text. */
export interface UniqueRule {
  unset?: (value: unknown) => boolean;
  text?: boolean;
}

/** Runs the rules of a state or a catalog; what the judge finds as stored is set aside when it breaks them. */
export interface StoredJudge {
  /** The rules of one record of the list named `list`, reading the record alone. */
  record(list: string, record: unknown, check: () => void): void;
  /**
   * The rules of some members of `holder`, kept at `path` of what was stored
   * (["settings"]; [] for the members of a state or catalog itself).
   */
  members(path: readonly string[], members: readonly string[], holder: unknown, check: () => void): void;
  /**
   * A rule of a record that reads other records, through `records`; run
   * again on the stored copy with the stored records to tell a stored break.
   * `named` gives the refusal of a save of the record that keeps a stored
   * break, from the rule's own; given the members that hold a link no editor
   * of the record changes (`carried`), a save that keeps them as stored
   * leaves the stored break as it is instead.
   */
  link(
    list: string,
    record: JsonRecord,
    records: Records,
    check: (record: JsonRecord, records: Records) => void,
    named: (failure: unknown) => Refusal,
    carried?: readonly string[],
  ): void;
  /**
   * A rule of members of a record that no editor changes (a record's number,
   * what a work order's quotation agreed), reading those members alone: set
   * aside while the record keeps each of them as stored.
   */
  field(list: string, record: unknown, member: string | readonly string[], check: () => void): void;
  /** The values of `member` are unique among `records` of `list` (and texts, when the rule says so); else `refusal`. */
  unique(list: string, records: readonly unknown[], member: string, rule: UniqueRule, refusal: string): void;
  /** Whether what a note set aside is still left as stored in `state`. */
  stillSetAside(note: SetAsideNote, state: unknown): boolean;
}

const never = () => false;

// The values of a member repeated among records, each with its holders; a
// value that may not be there fails at once unless `asStored` says so.
function checkUnique(
  records: readonly unknown[],
  member: string,
  rule: UniqueRule,
  refusal: string,
  memberAsStored: (record: unknown) => boolean,
  setAside: (note: SetAsideNote) => void,
  list: string,
  repeatAsStored: (value: unknown, group: readonly unknown[]) => boolean = (_value, group) => group.every(memberAsStored),
): void {
  const holders = new Map<unknown, unknown>();
  let repeats: Map<unknown, unknown[]> | undefined;
  for (const record of records) {
    const value = isRecord(record) ? record[member] : undefined;
    if (rule.unset?.(value)) continue;
    if (rule.text === true && typeof value !== "string") {
      if (!memberAsStored(record)) fail(refusal);
      setAside({ kind: "record", list, record });
      continue;
    }
    const holder = holders.get(value);
    if (holder === undefined && !holders.has(value)) {
      holders.set(value, record);
      continue;
    }
    repeats ??= new Map();
    const group = repeats.get(value) ?? [holder];
    group.push(record);
    repeats.set(value, group);
  }
  for (const [value, group] of repeats ?? []) {
    if (!repeatAsStored(value, group)) fail(refusal);
    setAside({ kind: "repeat", list, member, value });
    for (const record of group) setAside({ kind: "record", list, record });
  }
}

/** Holds every record and value to its rules, as the check of what a save made alone does. */
export const JUDGE_EVERYTHING: StoredJudge = {
  record: (_list, _record, check) => check(),
  members: (_path, _members, _holder, check) => check(),
  link: (_list, record, records, check) => check(record, records),
  field: (_list, _record, _member, check) => check(),
  unique: (list, records, member, rule, refusal) => checkUnique(records, member, rule, refusal, never, () => undefined, list),
  stillSetAside: never,
};

// Whether `record` is `before` with documents added after the stored ones;
// fails as the documents' rules do when those it then holds break them.
function addsDocumentsOnly(before: unknown, record: unknown): boolean {
  if (!isRecord(before) || !isRecord(record)) return false;
  const kept: unknown[] = Array.isArray(before.attachments) ? before.attachments : [];
  const documents: unknown[] = Array.isArray(record.attachments) ? record.attachments : [];
  const added = documents.length > kept.length && kept.every((document, index) => sameJson(document, documents[index]));
  if (!added || !sameJson({ ...before, attachments: null }, { ...record, attachments: null })) return false;
  checkAttachments(documents);
  return true;
}

function valueAt(holder: unknown, path: readonly string[]): unknown {
  let value = holder;
  for (const key of path) value = isRecord(value) ? value[key] : undefined;
  return value;
}

function membersAsStored(before: unknown, holder: unknown, members: readonly string[]): boolean {
  return isRecord(before) && isRecord(holder) && members.every((member) => sameJson(before[member], holder[member]));
}

/**
 * Judges against `stored`, which holds the lists by name as a state or a
 * catalog does: a record of the list of that name with the same data, or
 * members equal to those kept at their path, are as stored. Whatever is set
 * aside is told to `onSetAside`. Without `stored` nothing is set aside.
 */
export function judgeAgainst(stored: unknown, onSetAside: (note: SetAsideNote) => void = () => undefined): StoredJudge {
  if (!isRecord(stored)) return JUDGE_EVERYTHING;
  const storedList = (list: string): readonly unknown[] => (Array.isArray(stored[list]) ? (stored[list] as unknown[]) : []);
  const tables = new Map<string, { byId: Map<unknown, JsonRecord>; repeated: Set<unknown>; records: Set<unknown> }>();
  const tableOf = (list: string) => {
    let table = tables.get(list);
    if (table === undefined) {
      const records = storedList(list);
      const byId = new Map<unknown, JsonRecord>();
      const repeated = new Set<unknown>();
      for (const record of records) {
        if (!isRecord(record) || typeof record.id !== "string") continue;
        if (byId.has(record.id)) repeated.add(record.id);
        else byId.set(record.id, record);
      }
      table = { byId, repeated, records: new Set(records) };
      tables.set(list, table);
    }
    return table;
  };
  // The stored copy of a record: the same record, the one of its id, else
  // one with the same data (a record with no id, or one of a repeated id,
  // which only then is looked for through the whole list).
  const storedCopy = (list: string, record: unknown): unknown => {
    const table = tableOf(list);
    if (table.records.has(record)) return record;
    const id = isRecord(record) ? record.id : undefined;
    const byId = table.byId.get(id);
    if (byId !== undefined && (!table.repeated.has(id) || sameJson(byId, record))) return byId;
    return storedList(list).find((candidate) => sameJson(candidate, record)) ?? byId;
  };
  const asStored = (list: string, record: unknown) => {
    const before = storedCopy(list, record);
    return before !== undefined && (before === record || sameJson(before, record));
  };
  // A record keeps a member as stored when its stored copy holds the same; its id, when it is as stored.
  const memberAsStored = (list: string, member: string, record: unknown) => {
    if (member === "id") return asStored(list, record);
    const before = storedCopy(list, record);
    return isRecord(before) && isRecord(record) && sameJson(before[member], record[member]);
  };
  // How many stored records of a list hold an id: a record whose id is repeated
  // is found by none, so a save of it keeps the repeat as stored as long as no
  // more records hold that id than were stored.
  const holdersOf = (list: string, id: unknown) => storedList(list).filter((record) => isRecord(record) && record.id === id).length;
  // Each stored list by id, whatever list a rule asks for; one that is not stored is empty.
  const lookups = new Proxy<Record<string, RecordLookup>>({}, {
    get: (_target, list) => {
      const get = (id: unknown) => tableOf(String(list)).byId.get(id);
      return { get, has: (id: unknown) => get(id) !== undefined };
    },
  });
  const storedRecords: Records = { lookups, list: (name) => storedList(name).filter(isRecord) };
  const judged = (asStoredNow: () => boolean, note: SetAsideNote, check: () => void) => {
    try {
      check();
    } catch (error) {
      if (!asStoredNow()) throw error;
      onSetAside(note);
    }
  };
  const passes = (check: () => void) => {
    try {
      check();
      return true;
    } catch {
      return false;
    }
  };
  return {
    record: (list, record, check) =>
      judged(() => asStored(list, record) || addsDocumentsOnly(storedCopy(list, record), record), { kind: "record", list, record }, check),
    members: (path, members, holder, check) =>
      judged(() => membersAsStored(valueAt(stored, path), holder, members), { kind: "members", path, members }, check),
    link: (list, record, records, check, named, carried) => {
      try {
        check(record, records);
      } catch (error) {
        const before = storedCopy(list, record);
        if (!isRecord(before) || passes(() => check(before, storedRecords))) throw error;
        const keepsLink = carried !== undefined && carried.every((member) => sameJson(before[member], record[member]));
        if (before !== record && !sameJson(before, record) && !addsDocumentsOnly(before, record) && !keepsLink) {
          const refusal = named(error);
          fail(refusal.message, refusal.fields);
        }
        onSetAside({ kind: "record", list, record });
      }
    },
    field: (list, record, member, check) => {
      const members = typeof member === "string" ? [member] : member;
      judged(() => members.every((name) => memberAsStored(list, name, record)), { kind: "record", list, record }, check);
    },
    unique: (list, records, member, rule, refusal) => {
      const repeatAsStored = member === "id" ? (value: unknown, group: readonly unknown[]) => group.length <= holdersOf(list, value) : undefined;
      checkUnique(records, member, rule, refusal, (record) => memberAsStored(list, member, record), onSetAside, list, repeatAsStored);
    },
    stillSetAside: (note, state) => {
      if (note.kind === "repeat") return true;
      if (note.kind === "members") return membersAsStored(valueAt(stored, note.path), valueAt(state, note.path), note.members);
      return asStored(note.list, note.record);
    },
  };
}
