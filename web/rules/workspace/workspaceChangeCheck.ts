// The whole-state check on the action road. An action changes a few requests,
// orders or maintenance plans, clients or sites, or the settings, and a
// catalog save changes a few services, products, employees, attendance
// entries, equipment or zones, of a state that passed the check, so only those
// are checked again, with the records that read them, the numbers that must
// stay unique and the catalogs they belong to. Records read a client, site,
// service, product, employee or equipment by its id alone, and every id stays.
// Whenever anything else changed, a record went away, or one of these checks
// fails, the whole-state check runs instead: the outcome and the message are
// always the ones it gives. This road judges what it checks as the whole check
// does, given the state the save started from; what the last state that passed
// had set aside as left as stored must still be left as stored, else the whole
// check decides again.
import { fail } from "../values/failure";
import { isBlank, isRecord, type JsonRecord } from "../values/json";
import { checkOrderDetails, checkOrderMaterials } from "../orders/orderChecks";
import type { IdIndex } from "../state/storedRecords";
import { MAX_PEOPLE_RECORDS } from "../people/peopleCatalog";
import { checkSavedQuotation } from "../requests/quotations";
import { groupsOf, holdersOf, isRepeated, passedAfter, passedState, type ListEdit, type PassedState } from "./passedState";
import { segmentsDifference, stateChanges, type ListSegment } from "../state/stateChanges";
import { judgeAgainst, type SetAsideNote, type StoredJudge } from "../values/storedJudge";
import {
  checkClientRecord, checkEmployeeRecord, checkMaintenancePlan, checkOrderLinks, checkProductRecord, checkRequestLinks, checkServiceRecord,
  checkSettings, checkSiteRecord, checkStockProducts, checkStoredPeople, checkStoredRegistry, checkWorkReference, EVERY_ID, quotationLookups, checkOrderQuotation,
  checkWorkspaceState, type CheckedTables, type WorkspaceIndexes,
} from "./workspaceCheck";
import { COLLECTIONS, upgradeStateCollections, type WorkspaceState } from "../state/workspaceState";

type WorkList =
  | "requests" | "orders" | "maintenance" | "services" | "clients" | "sites"
  | "products" | "employees" | "attendance" | "equipment" | "serviceZones";

// A value that is left out of the uniqueness of its member.
type Unset = (value: unknown) => boolean;
// The people catalog numbers every client without a number after the highest
// number, so such a client can take no other client's number.
const unnumbered: Unset = (value) => !value;

// What must stay unique within each list besides the id: a text number, a
// maintenance occurrence and a client's pass when there is one, and a client's
// number when it has one. The catalogs' own numbers are left to their checks.
const UNIQUE_MEMBERS: Record<WorkList, Array<[member: string, unset?: Unset]>> = {
  requests: [["number"]],
  orders: [["number"], ["occurrence", isBlank]],
  maintenance: [],
  services: [],
  clients: [["number", unnumbered], ["passId", isBlank]],
  sites: [],
  products: [],
  employees: [["number"]],
  attendance: [],
  equipment: [],
  serviceZones: [],
};
const WORK_LISTS = Object.keys(UNIQUE_MEMBERS) as WorkList[];

const RECORD_CHECKS: Record<WorkList, (record: JsonRecord, indexes: WorkspaceIndexes, judge: StoredJudge) => void> = {
  requests: (request, indexes, judge) => {
    checkWorkReference("requests", request, indexes, judge);
    judge.record("requests", request, () => checkSavedQuotation(request, quotationLookups(indexes)));
    checkRequestLinks(request, indexes, judge);
  },
  orders: (order, indexes, judge) => {
    checkWorkReference("orders", order, indexes, judge);
    judge.record("orders", order, () => {
      checkOrderDetails(order);
      checkOrderMaterials(order, EVERY_ID);
    });
    checkOrderQuotation(order, quotationLookups(indexes), judge);
    checkOrderLinks(order, indexes, judge);
  },
  maintenance: (plan, indexes, judge) => {
    checkWorkReference("maintenance", plan, indexes, judge);
    judge.record("maintenance", plan, () => checkMaintenancePlan(plan));
  },
  services: (service, _indexes, judge) => judge.record("services", service, () => checkServiceRecord(service)),
  clients: (client, _indexes, judge) => judge.record("clients", client, () => checkClientRecord(client)),
  sites: (site, indexes, judge) => checkSiteRecord(site, indexes, judge),
  products: (product, _indexes, judge) => judge.record("products", product, () => checkProductRecord(product)),
  employees: (employee, _indexes, judge) => judge.record("employees", employee, () => checkEmployeeRecord(employee)),
  attendance: () => undefined,
  equipment: () => undefined,
  serviceZones: () => undefined,
};

// The checks of a whole catalog, each run once when a list it reads changed.
const CATALOG_CHECKS: Array<[lists: readonly WorkList[], check: (state: WorkspaceState, judge: StoredJudge) => void]> = [
  [["employees", "attendance"], checkStoredPeople],
  [["products"], checkStockProducts],
  [["equipment", "serviceZones"], checkStoredRegistry],
];

// A record that passed goes on passing: the one rule that reads the day (a
// supply date may not lie ahead) only grows more lenient as days pass.
let lastPassed: PassedState | undefined;

/** Forgets the last state that passed, so that the next check is the whole-state check. */
export function forgetPassedState(): void {
  lastPassed = undefined;
}

function undecided(): never {
  return fail("Left to the whole-state check");
}

// Every record of the list before is kept once, or replaced by a put record of
// the same id: a record taken away could still be named by another.
function listEdit(before: readonly JsonRecord[], segments: readonly ListSegment[]): ListEdit {
  const { added, removed, repeated } = segmentsDifference(before, segments);
  if (repeated) undecided();
  const put = added.map((record) => (isRecord(record) && typeof record.id === "string" ? record : undecided()));
  const putIds = new Set(put.map((record) => record.id));
  const replaced = removed as JsonRecord[];
  if (replaced.some((record) => !putIds.has(record.id))) undecided();
  return { put, replaced: new Set(replaced) };
}

// The put records hold texts, or unset values where the member may be unset,
// in `member`, and values that no record kept from the list before holds; a
// value the list before held more than once is left to the whole check.
function checkUnique(before: PassedState, list: string, edit: ListEdit, member: string, unset: Unset | undefined): void {
  const holders = holdersOf(before, list, member);
  for (const record of edit.replaced) if (isRepeated(before, list, member, record[member])) undecided();
  const putValues = new Set<unknown>();
  for (const record of edit.put) {
    const value = record[member];
    if (unset?.(value)) continue;
    if ((unset === undefined && typeof value !== "string") || putValues.has(value) || isRepeated(before, list, member, value)) undecided();
    putValues.add(value);
    const holder = holders.get(value);
    if (holder !== undefined && !edit.replaced.has(holder)) undecided();
  }
}

// A list's records by id: the put ones, else the ones kept from the list
// before, whose table is built only when a check looks one up.
function lookupOf(before: PassedState, name: string, edit: ListEdit | undefined): IdIndex {
  const putById = new Map(edit?.put.map((record) => [record.id, record]));
  const get = (id: unknown) => putById.get(id) ?? holdersOf(before, name, "id").get(id);
  return { get, has: (id) => get(id) !== undefined };
}

// What `before` set aside and `state` still holds is still left as stored:
// the notes that go on holding. A record set aside is one of the list before,
// so it is as stored at once when the save started from that very list.
function notesStillHolding(before: PassedState, state: WorkspaceState, stored: unknown, edits: ReadonlyMap<WorkList, ListEdit>, judge: StoredJudge): SetAsideNote[] {
  const holding: SetAsideNote[] = [];
  for (const note of before.setAside) {
    if (note.kind === "record" && edits.get(note.list as WorkList)?.replaced.has(note.record as JsonRecord)) continue;
    const fromListBefore = note.kind === "record" && isRecord(stored) && stored[note.list] === before.members[note.list];
    if (!fromListBefore && !judge.stillSetAside(note, state)) undecided();
    holding.push(note);
  }
  return holding;
}

// Proves that `state` passes, given that `before` did, judged against
// `stored`; gives the edits of its lists and the notes of what is set aside.
function checkFrom(before: PassedState, state: WorkspaceState, stored: unknown): [Map<WorkList, ListEdit>, SetAsideNote[]] {
  const notes: SetAsideNote[] = [];
  const judge = judgeAgainst(stored, (note) => notes.push(note));
  const changes = stateChanges(before.members, state);
  if (changes.remove !== undefined) undecided();
  for (const [key, value] of Object.entries(changes.set ?? {})) checkSettings(key === "settings" && isRecord(value) ? value : undecided(), judge);
  const edits = new Map<WorkList, ListEdit>();
  for (const [name, segments] of Object.entries(changes.lists ?? {})) {
    if (!(WORK_LISTS as string[]).includes(name)) undecided();
    edits.set(name as WorkList, listEdit(before.members[name] as JsonRecord[], segments));
  }
  const holding = notesStillHolding(before, state, stored, edits, judge);
  for (const [name, edit] of edits) {
    checkUnique(before, name, edit, "id", undefined);
    for (const [member, unset] of UNIQUE_MEMBERS[name]) checkUnique(before, name, edit, member, unset);
  }
  const indexes = Object.fromEntries(COLLECTIONS.map((name) => [name, lookupOf(before, name, edits.get(name as WorkList))])) as WorkspaceIndexes;
  for (const [name, edit] of edits) {
    for (const record of edit.put) RECORD_CHECKS[name](record, indexes, judge);
  }
  for (const [lists, check] of CATALOG_CHECKS) if (lists.some((list) => edits.has(list))) check(state, judge);
  if ((state.clients?.length ?? 0) > MAX_PEOPLE_RECORDS) undecided();
  // A quotation carried from a request reads that request's number and charge,
  // and a work record reads which client its site belongs to.
  const readers = (list: WorkList, member: string, names: readonly WorkList[]) => {
    for (const read of edits.get(list)?.put ?? []) {
      for (const name of names) {
        for (const record of groupsOf(before, name, member).get(read.id) ?? []) {
          if (!edits.get(name)?.replaced.has(record)) RECORD_CHECKS[name](record, indexes, judge);
        }
      }
    }
  };
  readers("requests", "requestId", ["requests", "orders"]);
  readers("sites", "siteId", ["requests", "orders", "maintenance"]);
  return [edits, [...holding, ...notes]];
}

/**
 * Checks a state an action made of `stored` and gives it back; fails exactly
 * as `checkWorkspaceState` does given `stored`. Fast when the last state that
 * passed differs from it only in its settings and a few records of its work
 * and catalogs.
 */
export function checkChangedWorkspaceState<T>(candidate: T, stored?: unknown): T & WorkspaceState {
  upgradeStateCollections(candidate);
  const state = candidate as T & WorkspaceState;
  if (lastPassed !== undefined && isRecord(candidate)) {
    try {
      const before = lastPassed;
      const [edits, setAside] = checkFrom(before, state, stored);
      lastPassed = passedAfter(before, state, edits, setAside);
      return state;
    } catch {
      // The whole-state check decides, and gives the message.
    }
  }
  let checked: CheckedTables | undefined;
  checkWorkspaceState(candidate, (tables) => (checked = tables), stored);
  if (checked !== undefined) lastPassed = passedState(state, checked, lastPassed);
  return state;
}
