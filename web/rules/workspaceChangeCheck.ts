// The whole-state check on the action road. An action changes a few requests,
// orders or maintenance plans, or the settings, of a state that passed the
// check, so only those are checked again, with the records that read them and
// the numbers that must stay unique. Whenever anything else changed, a record
// went away, or one of these checks fails, the whole-state check runs instead:
// the outcome and the message are always the ones it gives.
import { fail } from "./failure";
import { isBlank, isRecord, type JsonRecord } from "./json";
import { checkOrderDetails, checkOrderMaterials, checkOrderVisit, type IdIndex } from "./orderChecks";
import { stateChanges, type ListSegment } from "./stateChanges";
import {
  checkMaintenancePlan, checkQuotationOf, checkRequestLinks, checkSettings, checkWorkReference, checkWorkspaceState, indexById, type WorkspaceIndexes,
} from "./workspaceCheck";
import { COLLECTIONS, upgradeStateCollections, type WorkspaceState } from "./workspaceState";

type WorkList = "requests" | "orders" | "maintenance";

// What must stay unique within each list besides the id: a text number, and a
// maintenance occurrence when there is one.
const UNIQUE_MEMBERS: Record<WorkList, Array<[member: string, optional: boolean]>> = {
  requests: [["number", false]],
  orders: [["number", false], ["occurrence", true]],
  maintenance: [],
};
const WORK_LISTS = Object.keys(UNIQUE_MEMBERS) as WorkList[];

const RECORD_CHECKS: Record<WorkList, (record: JsonRecord, indexes: WorkspaceIndexes) => void> = {
  requests: (request, indexes) => {
    checkWorkReference(request, indexes);
    checkQuotationOf(request, indexes);
    checkRequestLinks(request, indexes);
  },
  orders: (order, indexes) => {
    checkWorkReference(order, indexes);
    checkOrderDetails(order);
    checkOrderMaterials(order, indexes.products);
    checkQuotationOf(order, indexes);
    checkOrderVisit(order, indexes.equipment, indexes.requests);
  },
  maintenance: (plan, indexes) => {
    checkWorkReference(plan, indexes);
    checkMaintenancePlan(plan);
  },
};

// The last state that passed, with its lists copied: the rules may go on
// changing the lists of the state they checked, never its records. A record
// that passed goes on passing: the one rule that reads the day (a supply
// date may not lie ahead) only grows more lenient as days pass.
let lastPassed: JsonRecord | undefined;

function passed<T extends WorkspaceState>(state: T): T {
  lastPassed = Object.fromEntries(Object.entries(state).map(([key, value]) => [key, Array.isArray(value) ? [...value] : value]));
  return state;
}

/** Forgets the last state that passed, so that the next check is the whole-state check. */
export function forgetPassedState(): void {
  lastPassed = undefined;
}

function undecided(): never {
  return fail("Left to the whole-state check");
}

/** The records of a list that an edit kept from the list before it, and the ones it put. */
interface ListEdit {
  kept: JsonRecord[];
  put: JsonRecord[];
}

// Every record of the list before is kept once, or replaced by a put record of
// the same id: a record taken away could still be named by another.
function listEdit(before: readonly JsonRecord[], segments: readonly ListSegment[]): ListEdit {
  const keeps = new Uint8Array(before.length);
  const edit: ListEdit = { kept: [], put: [] };
  for (const segment of segments) {
    if (!Array.isArray(segment)) {
      for (const record of segment.put) edit.put.push(isRecord(record) && typeof record.id === "string" ? record : undecided());
      continue;
    }
    for (let index = segment[0]; index < segment[1]; index += 1) {
      if (keeps[index] === 1) undecided();
      keeps[index] = 1;
      edit.kept.push(before[index]);
    }
  }
  const putIds = new Set(edit.put.map((record) => record.id));
  if (before.some((record, index) => keeps[index] === 0 && !putIds.has(record.id))) undecided();
  return edit;
}

// The put records hold texts, or blanks when optional, in `member`, and
// values that no other record of the list holds.
function checkUnique(edit: ListEdit, member: string, optional: boolean): void {
  const putValues = new Set<unknown>();
  for (const record of edit.put) {
    const value = record[member];
    if (optional && isBlank(value)) continue;
    if ((!optional && typeof value !== "string") || putValues.has(value)) undecided();
    putValues.add(value);
  }
  if (putValues.size > 0 && edit.kept.some((record) => putValues.has(record[member]))) undecided();
}

// An action looks up a few records: a scan of the list finds them sooner
// than a table of it is built, and the table is built once they are many.
const SCANNED_LOOKUPS = 16;

function lookupOf(records: readonly JsonRecord[]): IdIndex {
  let lookups = 0;
  let table: IdIndex | undefined;
  const get = (id: unknown) => {
    lookups += 1;
    if (table === undefined && lookups <= SCANNED_LOOKUPS) return records.find((record) => record.id === id);
    table ??= indexById(records);
    return table.get(id);
  };
  return { get, has: (id) => get(id) !== undefined };
}

// Proves that `state` passes, given that `before` did; undecided otherwise.
function checkFrom(before: JsonRecord, state: WorkspaceState): void {
  const changes = stateChanges(before, state);
  if (changes.remove !== undefined) undecided();
  for (const [key, value] of Object.entries(changes.set ?? {})) checkSettings(key === "settings" && isRecord(value) ? value : undecided());
  const edits = new Map<WorkList, ListEdit>();
  for (const [name, segments] of Object.entries(changes.lists ?? {})) {
    if (!(WORK_LISTS as string[]).includes(name)) undecided();
    edits.set(name as WorkList, listEdit(before[name] as JsonRecord[], segments));
  }
  for (const [name, edit] of edits) {
    checkUnique(edit, "id", false);
    for (const [member, optional] of UNIQUE_MEMBERS[name]) checkUnique(edit, member, optional);
  }
  const indexes = Object.fromEntries(COLLECTIONS.map((name) => [name, lookupOf(state[name])])) as WorkspaceIndexes;
  for (const [name, edit] of edits) {
    for (const record of edit.put) RECORD_CHECKS[name](record, indexes);
  }
  // A quotation carried from a request reads that request's number and charge.
  const putRequests = new Set(edits.get("requests")?.put.map((request) => request.id));
  if (putRequests.size === 0) return;
  for (const name of ["requests", "orders"] as const) {
    const kept = edits.get(name)?.kept ?? state[name];
    for (const record of kept) if (putRequests.has(record.requestId)) RECORD_CHECKS[name](record, indexes);
  }
}

/**
 * Checks a state an action made and gives it back; fails exactly as
 * `checkWorkspaceState` does. Fast when the last state that passed differs
 * from it only in its settings and a few requests, orders or maintenance plans.
 */
export function checkChangedWorkspaceState<T>(candidate: T): T & WorkspaceState {
  upgradeStateCollections(candidate);
  const state = candidate as T & WorkspaceState;
  if (lastPassed !== undefined && isRecord(candidate)) {
    try {
      checkFrom(lastPassed, state);
      return passed(state);
    } catch {
      // The whole-state check decides, and gives the message.
    }
  }
  return passed(checkWorkspaceState(candidate));
}
