// A catalog screen saves its whole catalog, built on the workspace it shows.
// When another writer has stored since, that catalog would put back what the
// other writer changed; instead the screen's own edit (the records it added,
// removed, or the fields of a record it changed, and the other members it set)
// is carried onto the stored catalog, and the result is checked again as the
// screen checked it. An edit of a record that is gone, of a field changed
// meanwhile, or removing a record changed meanwhile, no longer applies. A list
// of names (the roles) is a list of entries as the screen shows them: the
// names each writer added or removed are all kept.
import { sameJson } from "../values/canonicalJson";
import { STALE, carriedEdit, carriedField, unchanged } from "./carriedEdit";
import { catalogMembers, stateWithCatalogValue } from "../catalogs/catalogMerge";
import { fail, WORKSPACE_CHANGED } from "../values/failure";
import { isRecord, type JsonRecord } from "../values/json";
import { checkPeopleCatalog, peopleCatalog, type PeopleCatalog, type PeopleState } from "../people/peopleCatalog";
import { checkProductCatalog, migrateProducts, type Product } from "../catalogs/products";
import { checkRegistry, migrateRegistry } from "../catalogs/registry";
import { newRecordId, nextRecordNumber } from "../state/recordNumbers";
import { serviceRateSnapshot } from "../catalogs/serviceRates";
import { checkServiceCatalog, extendedRateVersions, migrateServices, type Service } from "../catalogs/services";
import type { WorkspaceState } from "../state/workspaceState";

/** The workspace a screen built a catalog on: its state, and the name of the view it was read in when known. */
export interface CatalogBase {
  revision?: unknown;
  view?: unknown;
  state: WorkspaceState;
}

interface CatalogRule {
  /** The catalog as the screens show it for a stored state. */
  of(state: WorkspaceState): unknown;
  /** The screen's check of a catalog against that state's catalog; throws the rule's message. */
  check(catalog: unknown, stored: unknown): unknown;
  /**
   * Fields of its records worked out afresh from the others whenever a
   * workspace is taken in: the screen's copy may carry them where the stored
   * record does not, or carry older ones, so they never tell a change.
   */
  derived?: readonly string[];
  /** Members worked out from the others: never carried from the screen, but completed anew on the carried catalog. */
  workedOut?: readonly string[];
  /** The carried catalog completed as the screens complete it. */
  complete?(catalog: JsonRecord): JsonRecord;
  /** The carried list's records completed as the screens complete them, given the stored list. */
  completeRecords?(records: unknown, stored: unknown): unknown;
}

// Stamped on a record at a save: two saves of different fields both stamp it
// (a record stored without a creation time takes one at each save).
const STAMPED = ["updatedAt", "createdAt"];

// The rate a service's version holds: two versions of one rate are the same.
const rateOf = (rate: { name?: unknown; basePriceCents?: unknown; baseDurationHundredths?: unknown } | undefined) =>
  rate && [rate.name, rate.basePriceCents, rate.baseDurationHundredths];

// A service whose rate a save changed takes a new revision, and its rate a
// version after the stored ones: a carried service whose name and price came
// from two saves is given its own, so that each version holds a rate that
// was the service's.
function stampedRate(service: Service, stored: Service | undefined): Service {
  if (!stored) return service;
  if (stored.name === service.name && stored.duration === service.duration && stored.price === service.price) {
    return { ...service, revision: stored.revision, versions: stored.versions };
  }
  const own = (Array.isArray(service.versions) ? service.versions : []).find((version) => version?.version === service.revision);
  const fresh = { ...service, revision: own && sameJson(rateOf(own), rateOf(serviceRateSnapshot(service))) ? service.revision : newRecordId() };
  return { ...fresh, versions: extendedRateVersions(stored, serviceRateSnapshot(fresh)) };
}

const CATALOG_RULES: Record<string, CatalogRule> = {
  save_service_catalog: {
    of: (state) => migrateServices((state.services ?? []) as Service[]),
    check: (catalog, stored) => checkServiceCatalog(catalog, stored as Service[]),
    // A save that changes a rate stamps a revision and a rate version; they are stamped anew on the carried service.
    derived: ["revision", "versions"],
    completeRecords: (records, stored) =>
      (records as Service[]).map((service) => stampedRate(service, (stored as Service[]).find((candidate) => candidate.id === service.id))),
  },
  save_product_catalog: {
    of: (state) => migrateProducts((state.products ?? []) as Product[]),
    check: (catalog, stored) => checkProductCatalog(catalog, stored as Product[], true),
  },
  save_registry: {
    of: (state) => migrateRegistry(state),
    check: (catalog, stored) => checkRegistry(catalog, stored as ReturnType<typeof migrateRegistry>, true),
  },
  save_people_catalog: {
    of: (state) => peopleCatalog(state as PeopleState),
    check: (catalog, stored) => checkPeopleCatalog(catalog as PeopleCatalog, stored as PeopleCatalog),
    // A client's and an employee's zone follow from their city and the zones.
    derived: ["zoneId", "zoneName"],
    // The roles' numbers follow from the roles, numbered on from the stored ones.
    workedOut: ["roleCatalog", "roleSequence"],
    complete: (catalog) => peopleCatalog(catalog as PeopleState) as unknown as JsonRecord,
  },
};

// A list whose elements are records with distinct text ids, by id; none otherwise.
function recordsById(list: unknown): Map<string, JsonRecord> | undefined {
  if (list === undefined) return new Map();
  if (!Array.isArray(list)) return undefined;
  const byId = new Map<string, JsonRecord>();
  for (const element of list) {
    if (!isRecord(element) || typeof element.id !== "string" || byId.has(element.id)) return undefined;
    byId.set(element.id, element);
  }
  return byId;
}

// Whether a record holds the same data as another, its derived fields aside.
function sameRecordBut(derived: readonly string[]): (before: unknown, after: unknown) => boolean {
  const without = (record: JsonRecord) => Object.fromEntries(Object.entries(record).filter(([key]) => !derived.includes(key)));
  return (before, after) => unchanged(before, after) || (isRecord(before) && isRecord(after) && unchanged(without(before), without(after)));
}

// A member the screen set whole, carried as one value; a member the stored
// catalog lacks counts as the one the screen started from.
function carriedValue(before: unknown, edited: unknown, stored: unknown): unknown {
  return carriedEdit(before, edited, stored === undefined ? before : stored);
}

// A list of distinct names, as text.
function isNameList(list: unknown): list is string[] {
  return Array.isArray(list) && list.every((name) => typeof name === "string") && new Set(list).size === list.length;
}

// The records a screen added, each under the number the screen gave it, or
// the next free one of its kind where another writer has given that number
// meanwhile (the screen gives a new record the next number it knows of).
function renumberTaken(addedAfter: Map<string | undefined, JsonRecord[]>, stored: readonly JsonRecord[]): void {
  const added = [...addedAfter.values()].flat();
  const taken = new Set(stored.map((record) => record.number).filter((number) => number !== undefined));
  const numbered: JsonRecord[] = [...stored, ...added];
  for (const [anchor, records] of addedAfter) {
    addedAfter.set(
      anchor,
      records.map((record) => {
        if (typeof record.number !== "string" || !taken.has(record.number)) return record;
        const renumbered = { ...record, number: nextRecordNumber(numbered, record.number.replace(/-\d+$/, "")) };
        numbered.push(renumbered);
        taken.add(renumbered.number);
        return renumbered;
      }),
    );
  }
}

// A list of records: the stored list with the fields the screen changed
// carried onto their records in place, the records it removed left out, and
// those it added placed after the record they follow on the screen (first
// when they lead it, last when that record is gone). An added record whose
// number another writer has given meanwhile takes the next free one.
function carriedRecords(before: unknown, edited: unknown, stored: unknown, derived: readonly string[]): unknown {
  const onto = stored ?? before;
  if (isNameList(before) && isNameList(edited) && isNameList(onto)) {
    const names = carriedField(before, edited, onto);
    return names.clashes.length > 0 ? STALE : names.value;
  }
  const same = sameRecordBut(derived);
  const beforeById = recordsById(before);
  const storedById = recordsById(stored);
  if (!beforeById || !storedById || !Array.isArray(edited)) return carriedValue(before, edited, stored);
  const editedIds = new Set<unknown>();
  const replaced = new Map<string, JsonRecord | undefined>();
  const addedAfter = new Map<string | undefined, JsonRecord[]>();
  let anchor: string | undefined;
  for (const record of edited) {
    if (!isRecord(record) || typeof record.id !== "string" || editedIds.has(record.id)) return carriedValue(before, edited, stored);
    editedIds.add(record.id);
    const earlier = beforeById.get(record.id);
    if (earlier === undefined) {
      if (storedById.has(record.id)) return STALE;
      addedAfter.set(anchor, [...(addedAfter.get(anchor) ?? []), record]);
      continue;
    }
    anchor = record.id;
    if (!same(earlier, record)) replaced.set(record.id, record);
  }
  for (const id of beforeById.keys()) if (!editedIds.has(id)) replaced.set(id, undefined);
  renumberTaken(addedAfter, [...storedById.values()]);
  for (const [id, record] of replaced) {
    const now = storedById.get(id);
    if (record === undefined) {
      if (now === undefined || !same(beforeById.get(id), now)) return STALE;
      continue;
    }
    const carried = carriedEdit<JsonRecord | undefined>(beforeById.get(id), record, now, derived);
    if (carried === STALE) return STALE;
    replaced.set(id, carried);
  }
  const result: unknown[] = [...(addedAfter.get(undefined) ?? [])];
  addedAfter.delete(undefined);
  for (const record of (stored ?? []) as JsonRecord[]) {
    const id = record.id as string;
    if (!replaced.has(id)) result.push(record);
    else if (replaced.get(id) !== undefined) result.push(replaced.get(id));
    result.push(...(addedAfter.get(id) ?? []));
    addedAfter.delete(id);
  }
  for (const records of addedAfter.values()) result.push(...records);
  return result;
}

/**
 * The catalog to store in `stored` for a screen that built `catalog` on
 * `base`: its edit carried onto the stored catalog, then checked as the
 * screen checks it (throwing the rule's message). None when the edit no
 * longer applies, or the command has no catalog.
 */
export function catalogOnStored(command: string, base: WorkspaceState, catalog: unknown, stored: WorkspaceState): unknown {
  const rule = CATALOG_RULES[command];
  if (rule === undefined) return undefined;
  const from = rule.of(base);
  const onto = rule.of(stored);
  const derived = [...(rule.derived ?? []), ...STAMPED];
  if (Array.isArray(from)) {
    const carried = carriedRecords(from, catalog, onto, derived);
    if (carried === STALE) return undefined;
    return rule.check(rule.completeRecords ? rule.completeRecords(carried, onto) : carried, onto);
  }
  if (!isRecord(from) || !isRecord(onto) || !isRecord(catalog)) return undefined;
  const sent = catalogMembers(command).filter((member) => Object.hasOwn(catalog, member));
  const carried: JsonRecord = { ...onto };
  for (const member of sent) {
    if (rule.workedOut?.includes(member)) continue;
    carried[member] = carriedRecords(from[member], catalog[member], onto[member], derived);
    if (carried[member] === STALE) return undefined;
  }
  // The rule checks a whole catalog; only the members the screen sent are stored.
  const checked = rule.check(rule.complete ? rule.complete(carried) : carried, onto) as JsonRecord;
  return Object.fromEntries(sent.map((member) => [member, checked[member]]));
}

/**
 * The state a catalog save leaves in `stored`: the screen's catalog, built on
 * `base`, carried onto the stored catalog when another writer stored since
 * (`movedOn`), put in place of the stored catalog. Refuses with the stale
 * message when the edit no longer applies; none when the catalog crosses to
 * its command as text only (JSON writes no text of it, or the command keeps
 * no catalog value).
 */
export function stateAfterCatalogSave(
  command: string,
  base: WorkspaceState,
  catalog: unknown,
  stored: WorkspaceState,
  movedOn: boolean,
): WorkspaceState | undefined {
  const value = movedOn ? catalogOnStored(command, base, catalog, stored) : catalog;
  if (value === undefined) fail(WORKSPACE_CHANGED, [], "stale");
  return stateWithCatalogValue(stored, command, value);
}
