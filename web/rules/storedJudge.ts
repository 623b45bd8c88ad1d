// Another tool, an older file or a damaged copy may have put into the store a
// value the program never writes (a fraction of a minute, "90" as text, -1, a
// list). The owner mends such a record in its own editor; meanwhile a save is
// judged by what it changed: the rules of a record it left exactly as stored
// never refuse it, whatever field of that record is odd, and neither do those
// of a settings member it left as stored. The links between records and the
// uniqueness of their numbers hold for every record alike: they are checked
// outside the judge. A document may be added to a record whatever else it
// holds: a record whose save only added documents after its stored ones is as
// stored, and those documents are held to their own rules.
import { checkAttachments } from "./attachments";
import { sameJson } from "./canonicalJson";
import { isRecord, type JsonRecord } from "./json";

/** Runs the rules of a record or a value; what the judge finds as stored is set aside when it breaks them. */
export interface StoredJudge {
  /** The rules of one record of the list named `list`. */
  record(list: string, record: unknown, check: () => void): void;
  /**
   * The rules of some members of `holder`, kept at `path` of what was stored
   * (["settings"]; [] for the members of a state or catalog itself).
   */
  members(path: readonly string[], members: readonly string[], holder: unknown, check: () => void): void;
}

/** Holds every record and value to its rules, as the check of what a save made alone does. */
export const JUDGE_EVERYTHING: StoredJudge = {
  record: (_list, _record, check) => check(),
  members: (_path, _members, _holder, check) => check(),
};

// Whether `record` is `before` with documents added after the stored ones;
// fails as the documents' rules do when those it then holds break them.
function addsDocumentsOnly(before: JsonRecord, record: JsonRecord): boolean {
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

/**
 * Judges against `stored`, which holds the lists by name as a state or a
 * catalog does: a record under its id in the list of that name with the same
 * data, or members equal to those kept at their path, are as stored. Whenever a
 * failure is set aside, `onSetAside` is told. Without `stored` nothing is set aside.
 */
export function judgeAgainst(stored: unknown, onSetAside: () => void = () => undefined): StoredJudge {
  if (!isRecord(stored)) return JUDGE_EVERYTHING;
  const byList = new Map<string, Map<unknown, unknown>>();
  const storedRecord = (list: string, id: unknown) => {
    let byId = byList.get(list);
    if (byId === undefined) {
      const records = stored[list];
      byId = new Map(Array.isArray(records) ? records.filter(isRecord).map((record) => [record.id, record]) : []);
      byList.set(list, byId);
    }
    return byId.get(id);
  };
  const judged = (asStored: () => boolean, check: () => void) => {
    try {
      check();
    } catch (error) {
      if (!asStored()) throw error;
      onSetAside();
    }
  };
  return {
    record: (list, record, check) =>
      judged(() => {
        if (!isRecord(record)) return false;
        const before = storedRecord(list, record.id);
        return isRecord(before) && (before === record || sameJson(before, record) || addsDocumentsOnly(before, record));
      }, check),
    members: (path, members, holder, check) =>
      judged(() => {
        const before = valueAt(stored, path);
        return isRecord(before) && isRecord(holder) && members.every((member) => sameJson(before[member], holder[member]));
      }, check),
  };
}
