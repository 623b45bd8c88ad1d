// The whole-state check: the last gate before a state is committed (a
// restore, which puts back a state as its store held it, asks only its
// outline). It fails with the first problem it meets, in a fixed order, and
// changes nothing except giving a schema-1 state its later collections. Given
// the state a save started from, every rule is judged by what the save changed
// (see storedJudge).
import { isOddAmount, recordLabel } from "../values/amounts";
import { productImageIssue } from "../catalogs/catalogItems";
import type { Client, IdIndex } from "../state/storedRecords";
import { isTimeOfDay } from "../values/dates";
import { checkRefusal, fail, type Refusal } from "../values/failure";
import { isBlank, isRecord, textOf, type JsonRecord } from "../values/json";
import { planIntervalDays } from "../schedule/maintenance";
import { checkOrderDetails, checkOrderMaterials, checkProductLinks, checkOrderVisit } from "../orders/orderChecks";
import { checkClientProfile, checkPeopleCatalog, peopleCatalog, type PeopleState } from "../people/peopleCatalog";
import { checkProductCatalog, checkProductFigures, STOCK_SCHEMA, type Product } from "../catalogs/products";
import { checkAgreedQuotation, checkQuotedAssignment, checkSavedQuotation } from "../requests/quotations";
import { AGREED_QUOTATION_MEMBERS } from "../state/recordSchemas";
import { CLIENT_PASS_PATTERN } from "../state/recordNumbers";
import { checkRegistry } from "../catalogs/registry";
import { DEFAULT_STATUS_OPTIONS, INTERFACE_LANGUAGES, LAYOUT_DIRECTIONS } from "../state/settings";
import { JUDGE_EVERYTHING, judgeAgainst, type Records as StateRecords, type SetAsideNote, type StoredJudge } from "../values/storedJudge";
import { oddNumberRefusal, readStored } from "../values/storedNumbers";
import { checkRecordTexts, EMAIL_PATTERN } from "../values/textValidation";
import { COLLECTIONS, WORKSPACE_SCHEMA, upgradeStateCollections, type CollectionName, type WorkspaceState } from "../state/workspaceState";
import { workspaceShapeIssue } from "./workspaceShape";

const WEEK_DAYS = 7;
const DATE_FORM = /^\d{4}-\d{2}-\d{2}$/;

type Records = JsonRecord[];

function requiredText(value: unknown, label: string): void {
  if (typeof value !== "string" || value.trim() === "") fail(`${label} is required`);
}

// "Choose a valid client" for the list "clients", and so on.
function reference(index: IdIndex, listName: string, id: unknown, required: boolean): JsonRecord | undefined {
  if (isBlank(id) && !required) return undefined;
  const record = index.get(id);
  if (!record) fail(`Choose a valid ${listName.replace(/s$/, "")}`);
  return record;
}

// The lists whose records name others, how a refusal names such a record, and where the owner corrects it.
const LINKING_LISTS: Record<string, [label: (record: JsonRecord) => string, where: string]> = {
  requests: [(request) => textOf(request.number), "The Request"],
  orders: [(order) => textOf(order.number), "The Work Order"],
  maintenance: [(plan) => textOf(plan.name), "The Maintenance Plan"],
  sites: [(site) => textOf(site.name), "The Client"],
  assets: [(asset) => textOf(asset.name), "The Client"],
};

/** The refusal of a save of a record that still names in `field`, as stored, a record that is not there (or not its own). */
function brokenLinkRefusal(list: string, record: JsonRecord, word: string, field: string): Refusal {
  const [label, where] = LINKING_LISTS[list];
  return checkRefusal(`The ${word} Of ${label(record)} Is No Longer Valid. Open ${where} And Choose Another To Correct It.`, field);
}

// How a refusal calls a link, the member that holds it, and, for a link no
// editor of the record changes, every member the link reads of the record.
type LinkName = readonly [word: string, field: string, carried?: readonly string[]];

// The records of a state as the links see them: by id alone.
function recordsOf(indexes: WorkspaceIndexes): StateRecords {
  return { lookups: indexes, list: () => [] };
}

// A rule of a record of `list` that reads the records it names, judged as a link named `word` held in `field`.
function link(judge: StoredJudge, list: string, record: JsonRecord, indexes: WorkspaceIndexes, [word, field, carried]: LinkName, check: (record: JsonRecord, lists: WorkspaceIndexes) => void): void {
  judge.link(list, record, recordsOf(indexes), (work, records) => check(work, records.lookups as WorkspaceIndexes), () => brokenLinkRefusal(list, record, word, field), carried);
}

/** Each collection of a state indexed by id. */
export type WorkspaceIndexes = Readonly<Record<CollectionName, IdIndex>>;

/** The tables a passing whole check built: each collection's records by id, and each request and order by its number. */
export interface CheckedTables {
  byId: Readonly<Record<CollectionName, ReadonlyMap<unknown, JsonRecord>>>;
  byNumber: Readonly<Record<"requests" | "orders", ReadonlyMap<unknown, JsonRecord>>>;
  /** What the check set aside as left as stored. */
  setAside: readonly SetAsideNote[];
}

const isNoText = (value: unknown) => typeof value !== "string";

// A record with no text id is found by no id; of a repeated id, the first.
function indexById(records: readonly JsonRecord[]): Map<unknown, JsonRecord> {
  const index = new Map<unknown, JsonRecord>();
  for (const record of records) if (!isNoText(record.id) && !index.has(record.id)) index.set(record.id, record);
  return index;
}

// Each collection indexed by id; a record with no text id, or with an id
// another holds, is judged.
function indexedCollections(state: unknown, judge: StoredJudge): Record<CollectionName, Map<unknown, JsonRecord>> {
  upgradeStateCollections(state);
  if (!(isRecord(state) && state.schema === WORKSPACE_SCHEMA && isRecord(state.settings))) fail("Unsupported backup format");
  judge.members([], ["roles"], state, () => {
    const roles = state.roles;
    if (!(roles === undefined || (Array.isArray(roles) && roles.every((role) => typeof role === "string")))) fail("Unsupported backup format");
  });
  const indexes: Partial<Record<CollectionName, Map<unknown, JsonRecord>>> = {};
  for (const name of COLLECTIONS) {
    const list = state[name];
    if (!(Array.isArray(list) && list.every(isRecord))) fail(`Invalid ${name} data`);
    for (const record of list) judge.record(name, record, () => isNoText(record.id) && fail(`Invalid ${name} data`));
    judge.unique(name, list, "id", { unset: isNoText }, `Invalid ${name} data`);
    indexes[name] = indexById(list);
  }
  return indexes as Record<CollectionName, Map<unknown, JsonRecord>>;
}

/**
 * What every screen needs to read a state at all: an object of this schema
 * whose settings are an object, whose roles, when present, are texts, whose
 * collections are lists of records with text ids unique in each and whose
 * other members are of the kinds of the workspace's shape table. A list it
 * lacks is given, empty. Fails with the first problem, as the whole check does;
 * nothing a record holds beyond its id is looked at.
 */
export function checkStateOutline(candidate: unknown): void {
  indexedCollections(candidate, JUDGE_EVERYTHING);
  if (workspaceShapeIssue(candidate)) fail("Invalid workspace state");
}

function isOpeningDay(day: unknown): boolean {
  if (!isRecord(day) || typeof day.open !== "boolean") return false;
  return !day.open || (isTimeOfDay(day.start) && isTimeOfDay(day.end) && day.start < day.end);
}

// The rules of the settings, each with the members it reads.
const SETTINGS_RULES: Array<[members: readonly string[], check: (settings: JsonRecord) => void]> = [
  [["name"], (settings) => requiredText(settings.name, "Business name")],
  [["type"], (settings) => requiredText(settings.type, "Business type")],
  [["currency"], (settings) => requiredText(settings.currency, "Currency")],
  [["email"], (settings) => {
    if (!isBlank(settings.email) && !(typeof settings.email === "string" && EMAIL_PATTERN.test(settings.email.trim()))) fail("Invalid contact email");
  }],
  [["direction", "enforceHours", "shortcuts"], (settings) => {
    const preferences = (LAYOUT_DIRECTIONS as readonly unknown[]).includes(settings.direction) &&
      typeof settings.enforceHours === "boolean" && typeof settings.shortcuts === "boolean";
    if (!preferences) fail("Invalid workspace preferences");
  }],
  [["language"], (settings) => {
    if (!(INTERFACE_LANGUAGES as readonly unknown[]).includes(settings.language)) fail("Choose a supported interface language");
  }],
  [["hours"], (settings) => {
    const hours = settings.hours;
    if (!Array.isArray(hours) || hours.length !== WEEK_DAYS || !hours.every(isOpeningDay)) fail("Invalid opening hours");
  }],
  [["defaultStatus"], (settings) => {
    if (!(DEFAULT_STATUS_OPTIONS as readonly unknown[]).includes(settings.defaultStatus)) fail("Invalid default visit status");
  }],
  [["zoom"], (settings) => {
    if (readStored("textSize", settings.zoom) === null) fail("Text size must be 80–140%");
  }],
];

/** The settings' rules; given a judge, a rule reading only members as stored does not refuse them. */
export function checkSettings(settings: JsonRecord, judge: StoredJudge = JUDGE_EVERYTHING): void {
  for (const [members, check] of SETTINGS_RULES) {
    judge.members(["settings"], members, settings, () => check(settings));
  }
}

/** What the whole check asks of one employee; the uniqueness of its id and number is not checked here. */
export function checkEmployeeRecord(employee: JsonRecord): void {
  requiredText(employee.name, "Employee name");
  requiredText(employee.role, "Role");
  const cost = employee.hourlyLaborCostCents;
  if (isOddAmount(cost)) fail("Invalid Employee Hourly Labor Cost.");
}

function checkPeopleAndPlaces(state: WorkspaceState, indexes: WorkspaceIndexes, judge: StoredJudge): void {
  for (const employee of state.employees) judge.record("employees", employee, () => checkEmployeeRecord(employee));
  for (const client of state.clients) judge.record("clients", client, () => requiredText(client.name, "Client name"));
  for (const site of state.sites) checkSiteRecord(site, indexes, judge);
  for (const asset of state.assets) {
    judge.record("assets", asset, () => requiredText(asset.name, "Asset name"));
    link(judge, "assets", asset, indexes, ["Site", "siteId"], (record, lists) => reference(lists.sites, "sites", record.siteId, true));
  }
}

export function checkSiteRecord(site: JsonRecord, indexes: WorkspaceIndexes, judge: StoredJudge = JUDGE_EVERYTHING): void {
  judge.record("sites", site, () => requiredText(site.name, "Site name"));
  link(judge, "sites", site, indexes, ["Client", "clientId"], (record, lists) => reference(lists.clients, "clients", record.clientId, true));
}

/**
 * What the whole check asks of one client: its name, its pass, its texts and
 * its profile. The uniqueness of its id, number and pass among the clients is
 * not checked here.
 */
export function checkClientRecord(client: JsonRecord): void {
  requiredText(client.name, "Client name");
  if (!isBlank(client.passId) && !(typeof client.passId === "string" && CLIENT_PASS_PATTERN.test(client.passId))) fail("Invalid client pass", ["passId"]);
  checkRecordTexts(client);
  checkClientProfile(client as Client);
}

// A work order keeps the client, site and asset it was made for: no editor of
// an order chooses them again.
const PLACE_LINKS: Readonly<Record<"requests" | "orders" | "maintenance", readonly [LinkName, LinkName, LinkName]>> = {
  requests: [["Client", "clientId"], ["Site", "siteId"], ["Asset", "assetId"]],
  maintenance: [["Client", "clientId"], ["Site", "siteId"], ["Asset", "assetId"]],
  orders: [["Client", "clientId", ["clientId"]], ["Site", "siteId", ["clientId", "siteId"]], ["Asset", "assetId", ["siteId", "assetId"]]],
};

/** A request's, order's or plan's client, site, asset and employee, and that they belong together. */
export function checkWorkReference(list: "requests" | "orders" | "maintenance", record: JsonRecord, indexes: WorkspaceIndexes, judge: StoredJudge = JUDGE_EVERYTHING): void {
  const [client, site, asset] = PLACE_LINKS[list];
  link(judge, list, record, indexes, client, (work, lists) => reference(lists.clients, "clients", work.clientId, true));
  link(judge, list, record, indexes, site, (work, lists) => {
    const site = reference(lists.sites, "sites", work.siteId, true);
    if (site?.clientId !== work.clientId) fail("Site does not belong to client");
  });
  link(judge, list, record, indexes, asset, (work, lists) => {
    const asset = reference(lists.assets, "assets", work.assetId, false);
    if (asset && asset.siteId !== work.siteId) fail("Asset does not belong to site");
  });
  link(judge, list, record, indexes, ["Employee", "employeeId"], (work, lists) => reference(lists.employees, "employees", work.employeeId, false));
}

export function checkMaintenancePlan(plan: JsonRecord): void {
  if (!(typeof plan.nextDue === "string" && DATE_FORM.test(plan.nextDue))) fail("Maintenance needs a due date and positive day interval");
  planIntervalDays(plan);
}

export function checkServiceRecord(service: JsonRecord): void {
  requiredText(service.name, "Service name");
  const name = recordLabel(service);
  if (readStored("duration", service.duration) === null) fail(oddNumberRefusal("Duration", name, "duration", "The Service"));
  if (readStored("servicePrice", service.price) === null) fail(oddNumberRefusal("Price", name, "servicePrice", "The Service"));
}

/** What the whole check asks of one product on its own. */
export function checkProductRecord(product: JsonRecord): void {
  requiredText(product.name, "Product name");
  checkProductFigures(product, ["unitPriceCents"]);
  if (typeof product.active !== "boolean") fail("Invalid product price or status");
  const imageMessage = productImageIssue(product.image);
  if (imageMessage) fail(imageMessage);
}

function checkCatalogRecords(state: WorkspaceState, judge: StoredJudge): void {
  for (const plan of state.maintenance) judge.record("maintenance", plan, () => checkMaintenancePlan(plan));
  for (const service of state.services) judge.record("services", service, () => checkServiceRecord(service));
  for (const product of state.products) judge.record("products", product, () => checkProductRecord(product));
}

/** The stored people: clients, employees and attendance together, with the roles. */
export function checkStoredPeople(state: WorkspaceState, judge: StoredJudge = JUDGE_EVERYTHING): void {
  checkPeopleCatalog(peopleCatalog(state as PeopleState), null, judge);
}

/** The stored products that keep stock, as one catalog. */
export function checkStockProducts(state: WorkspaceState, judge: StoredJudge = JUDGE_EVERYTHING): void {
  const stockProducts = (state.products as Product[]).filter((product) => product.stockSchema === STOCK_SCHEMA);
  checkProductCatalog(stockProducts, [], false, judge);
}

/** The stored equipment and service zones, as one registry. */
export function checkStoredRegistry(state: WorkspaceState, judge: StoredJudge = JUDGE_EVERYTHING): void {
  checkRegistry({ equipment: state.equipment, serviceZones: state.serviceZones }, null, false, judge);
}

function checkCatalogs(state: WorkspaceState, judge: StoredJudge): void {
  checkStoredPeople(state, judge);
  checkStockProducts(state, judge);
  checkStoredRegistry(state, judge);
}

/**
 * A work order's saved quotation: the employee and equipment it names, which
 * the order's editor changes, and what the client agreed to, which the order
 * carries as stored: set aside while those members stay as stored.
 */
export function checkOrderQuotation(order: JsonRecord, quoted: WorkspaceIndexes, judge: StoredJudge): void {
  judge.record("orders", order, () => checkQuotedAssignment(order, quoted, "The Work Order"));
  judge.field("orders", order, AGREED_QUOTATION_MEMBERS, () => checkAgreedQuotation(order, quoted, "The Work Order"));
}

/** A request's reported issue, and the service and order it names. */
export function checkRequestLinks(request: JsonRecord, indexes: WorkspaceIndexes, judge: StoredJudge = JUDGE_EVERYTHING): void {
  judge.record("requests", request, () => requiredText(request.issue, "Reported issue"));
  link(judge, "requests", request, indexes, ["Service", "serviceId"], (work, lists) => reference(lists.services, "services", work.serviceId, false));
  link(judge, "requests", request, indexes, ["Work Order", "orderId"], (work, lists) => reference(lists.orders, "orders", work.orderId, false));
  link(judge, "requests", request, indexes, ["Product", "productLines"], (work, lists) => checkProductLinks(work, lists.products));
}

// Each employee's, request's and order's number must be a text of its own.
function byNumber(list: "employees" | "requests" | "orders", records: Records, judge: StoredJudge): Map<unknown, JsonRecord> {
  judge.unique(list, records, "number", { text: true }, "Invalid record numbers");
  const numbered = new Map<unknown, JsonRecord>();
  for (const record of records) if (!numbered.has(record.number)) numbered.set(record.number, record);
  return numbered;
}

function checkUniqueNumbers(state: WorkspaceState, judge: StoredJudge): CheckedTables["byNumber"] {
  judge.unique("clients", state.clients, "passId", { unset: isBlank }, "Duplicate client pass");
  for (const client of state.clients) {
    const passId = client.passId;
    judge.record("clients", client, () => {
      if (!isBlank(passId) && !(typeof passId === "string" && CLIENT_PASS_PATTERN.test(passId))) fail("Invalid client pass", ["passId"]);
    });
  }
  byNumber("employees", state.employees, judge);
  return { requests: byNumber("requests", state.requests, judge), orders: byNumber("orders", state.orders, judge) };
}

/**
 * Checks a whole workspace state and gives it back; fails with the first
 * problem found. Given the state a save started from as `stored`, what the
 * save left as stored does not refuse it, whatever rule it breaks (see
 * storedJudge). A state that passes hands the tables the check built, and
 * the notes of what it set aside, to `keep`.
 */
export function checkWorkspaceState<T>(candidate: T, keep?: (tables: CheckedTables) => void, stored?: unknown): T & WorkspaceState {
  const setAside: SetAsideNote[] = [];
  const judge = judgeAgainst(stored, (note) => setAside.push(note));
  const indexes = indexedCollections(candidate, judge);
  const state = candidate as T & WorkspaceState;
  checkSettings(state.settings, judge);
  checkPeopleAndPlaces(state, indexes, judge);
  for (const list of ["requests", "orders", "maintenance"] as const) {
    for (const record of state[list]) checkWorkReference(list, record, indexes, judge);
  }
  for (const order of state.orders) judge.record("orders", order, () => checkOrderDetails(order));
  checkCatalogRecords(state, judge);
  checkCatalogs(state, judge);
  // Products, services, employees and equipment are never removed, so what a
  // record as stored names of them is still there.
  for (const order of state.orders) judge.record("orders", order, () => checkOrderMaterials(order, EVERY_ID));
  const quoted = quotationLookups(indexes);
  for (const request of state.requests) judge.record("requests", request, () => checkSavedQuotation(request, quoted));
  for (const order of state.orders) checkOrderQuotation(order, quoted, judge);
  const numbered = checkUniqueNumbers(state, judge);
  for (const order of state.orders) checkOrderLinks(order, indexes, judge);
  for (const request of state.requests) checkRequestLinks(request, indexes, judge);
  judge.unique("orders", state.orders, "occurrence", { unset: isBlank }, "Duplicate maintenance occurrence");
  keep?.({ byId: indexes, byNumber: numbered, setAside });
  return state;
}

// The visit check's links alone, and its rules of the order alone: a judge
// that runs no rule of a record, and lists that hold every id.
const LINKS_ONLY: StoredJudge = { ...JUDGE_EVERYTHING, record: () => undefined };
/** A list that holds every id, for the rules of a record alone. */
export const EVERY_ID: IdIndex = { get: () => undefined, has: () => true };

// The products an order's lines, quoted lines and stock name: a save that
// keeps those members as stored keeps a product another tool took away.
const PRODUCT_LINK: LinkName = ["Product", "materialLines", ["materialLines", "productLines", "stockAllocations"]];

/** The lists as the rules of a quotation alone read them: every product is there, its link being judged apart. */
export function quotationLookups(indexes: WorkspaceIndexes): WorkspaceIndexes {
  const products: IdIndex = { get: (id) => indexes.products.get(id) ?? {}, has: () => true };
  return { ...indexes, products };
}

/** A work order's equipment, request and products, and what it keeps of its visit. */
export function checkOrderLinks(order: JsonRecord, indexes: WorkspaceIndexes, judge: StoredJudge = JUDGE_EVERYTHING): void {
  link(judge, "orders", order, indexes, PRODUCT_LINK, (work, lists) => checkProductLinks(work, lists.products));
  const check = (work: JsonRecord, records: StateRecords) => checkOrderVisit(work, records.lookups.equipment, records.lookups.requests, LINKS_ONLY);
  judge.link("orders", order, recordsOf(indexes), check, () => {
    const requestThere = isBlank(order.requestId) || indexes.requests.has(order.requestId);
    return requestThere ? brokenLinkRefusal("orders", order, "Equipment", "equipmentIds") : brokenLinkRefusal("orders", order, "Request", "requestId");
  });
  checkOrderVisit(order, EVERY_ID, EVERY_ID, judge);
}
