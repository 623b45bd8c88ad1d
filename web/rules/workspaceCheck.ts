// The whole-state check: the last gate before a state is committed (a
// restore, which puts back a state as its store held it, asks only its
// outline). It fails with the first problem it meets, in a fixed order, and
// changes nothing except giving a schema-1 state its later collections.
import { isOddAmount, recordLabel } from "./amounts";
import { productImageIssue } from "./catalogItems";
import type { Client } from "./clients";
import { isTimeOfDay } from "./dates";
import { fail } from "./failure";
import { isBlank, isRecord, type JsonRecord } from "./json";
import { planIntervalDays } from "./maintenance";
import { checkOrderDetails, checkOrderMaterials, checkOrderVisit, type IdIndex } from "./orderChecks";
import { checkClientProfile, checkPeopleCatalog, peopleCatalog, type PeopleState } from "./peopleCatalog";
import { checkProductCatalog, checkProductFigures, STOCK_SCHEMA, type Product } from "./products";
import { checkSavedQuotation } from "./quotations";
import { CLIENT_PASS_PATTERN } from "./recordNumbers";
import { checkRegistry } from "./registry";
import { DEFAULT_STATUS_OPTIONS, INTERFACE_LANGUAGES, LAYOUT_DIRECTIONS } from "./settings";
import { JUDGE_EVERYTHING, judgeAgainst, type StoredJudge } from "./storedJudge";
import { oddNumberRefusal, readStored } from "./storedNumbers";
import { checkRecordTexts, EMAIL_PATTERN } from "./textValidation";
import { COLLECTIONS, WORKSPACE_SCHEMA, upgradeStateCollections, type CollectionName, type WorkspaceState } from "./workspaceState";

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

/** Each collection of a state indexed by id. */
export type WorkspaceIndexes = Readonly<Record<CollectionName, IdIndex>>;

/** The tables a passing whole check built: each collection's records by id, and each request and order by its number. */
export interface CheckedTables {
  byId: Readonly<Record<CollectionName, ReadonlyMap<unknown, JsonRecord>>>;
  byNumber: Readonly<Record<"requests" | "orders", ReadonlyMap<unknown, JsonRecord>>>;
}

function indexById(records: readonly JsonRecord[]): Map<unknown, JsonRecord> {
  const index = new Map<unknown, JsonRecord>();
  for (const record of records) index.set(record.id, record);
  return index;
}

// Each collection indexed by id; building the index also finds repeated ids.
function indexedCollections(state: unknown): Record<CollectionName, Map<unknown, JsonRecord>> {
  upgradeStateCollections(state);
  const roles = isRecord(state) ? state.roles : undefined;
  const valid = isRecord(state) && state.schema === WORKSPACE_SCHEMA && isRecord(state.settings) &&
    (roles === undefined || (Array.isArray(roles) && roles.every((role) => typeof role === "string")));
  if (!valid) fail("Unsupported backup format");
  const indexes: Partial<Record<CollectionName, Map<unknown, JsonRecord>>> = {};
  for (const name of COLLECTIONS) {
    const list = state[name];
    const valid = Array.isArray(list) && list.every((record) => isRecord(record) && typeof record.id === "string");
    const index = valid ? indexById(list as Records) : undefined;
    if (!index || index.size !== (list as Records).length) fail(`Invalid ${name} data`);
    indexes[name] = index;
  }
  return indexes as Record<CollectionName, Map<unknown, JsonRecord>>;
}

/**
 * What every screen needs to read a state at all: an object of this schema
 * whose settings are an object, whose roles, when present, are texts and whose
 * collections are lists of records with text ids unique in each. A list it
 * lacks is given, empty. Fails with the first problem, as the whole check does;
 * nothing a record holds beyond its id is looked at.
 */
export function checkStateOutline(candidate: unknown): void {
  indexedCollections(candidate);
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

function checkPeopleAndPlaces(state: WorkspaceState, clients: IdIndex, sites: IdIndex, judge: StoredJudge): void {
  for (const employee of state.employees) judge.record("employees", employee, () => checkEmployeeRecord(employee));
  for (const client of state.clients) judge.record("clients", client, () => requiredText(client.name, "Client name"));
  for (const site of state.sites) checkSiteRecord(site, clients, judge);
  for (const asset of state.assets) {
    judge.record("assets", asset, () => requiredText(asset.name, "Asset name"));
    reference(sites, "sites", asset.siteId, true);
  }
}

export function checkSiteRecord(site: JsonRecord, clients: IdIndex, judge: StoredJudge = JUDGE_EVERYTHING): void {
  judge.record("sites", site, () => requiredText(site.name, "Site name"));
  reference(clients, "clients", site.clientId, true);
}

/**
 * What the whole check asks of one client: its name, its pass, its texts and
 * its profile. The uniqueness of its id, number and pass among the clients is
 * not checked here.
 */
export function checkClientRecord(client: JsonRecord): void {
  requiredText(client.name, "Client name");
  if (!isBlank(client.passId) && !(typeof client.passId === "string" && CLIENT_PASS_PATTERN.test(client.passId))) fail("Invalid client pass");
  checkRecordTexts(client);
  checkClientProfile(client as Client);
}

/** A request's, order's or plan's client, site, asset and employee, and that they belong together. */
export function checkWorkReference(record: JsonRecord, indexes: WorkspaceIndexes): void {
  reference(indexes.clients, "clients", record.clientId, true);
  const site = reference(indexes.sites, "sites", record.siteId, true);
  const asset = reference(indexes.assets, "assets", record.assetId, false);
  reference(indexes.employees, "employees", record.employeeId, false);
  if (site?.clientId !== record.clientId) fail("Site does not belong to client");
  if (asset && asset.siteId !== record.siteId) fail("Asset does not belong to site");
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
export function checkStoredRegistry(state: WorkspaceState): void {
  checkRegistry({ equipment: state.equipment, serviceZones: state.serviceZones }, null, false);
}

function checkCatalogs(state: WorkspaceState, judge: StoredJudge): void {
  checkStoredPeople(state, judge);
  checkStockProducts(state, judge);
  checkStoredRegistry(state);
}

/** A request's reported issue, and the service and order it names. */
export function checkRequestLinks(request: JsonRecord, indexes: WorkspaceIndexes, judge: StoredJudge = JUDGE_EVERYTHING): void {
  judge.record("requests", request, () => requiredText(request.issue, "Reported issue"));
  reference(indexes.services, "services", request.serviceId, false);
  reference(indexes.orders, "orders", request.orderId, false);
}

// Each employee's, request's and order's number must be a text of its own.
function byNumber(records: Records): Map<unknown, JsonRecord> {
  const numbered = new Map<unknown, JsonRecord>();
  for (const record of records) {
    const number = record.number;
    if (typeof number !== "string" || numbered.has(number)) fail("Invalid record numbers");
    numbered.set(number, record);
  }
  return numbered;
}

function checkUniqueNumbers(state: WorkspaceState): CheckedTables["byNumber"] {
  const passes = state.clients.map((client) => client.passId).filter((passId) => !isBlank(passId));
  if (new Set(passes).size !== passes.length) fail("Duplicate client pass");
  if (!passes.every((passId) => typeof passId === "string" && CLIENT_PASS_PATTERN.test(passId))) fail("Invalid client pass");
  byNumber(state.employees);
  return { requests: byNumber(state.requests), orders: byNumber(state.orders) };
}

/**
 * Checks a whole workspace state and gives it back; fails with the first
 * problem found. Given the state a save started from as `stored`, the rules
 * of a record or a settings member the save left as stored do not refuse it
 * (see storedJudge). A state that passes without setting any failure aside
 * hands the tables the check built to `keep`.
 */
export function checkWorkspaceState<T>(candidate: T, keep?: (tables: CheckedTables) => void, stored?: unknown): T & WorkspaceState {
  const indexes = indexedCollections(candidate);
  const state = candidate as T & WorkspaceState;
  let setAside = false;
  const judge = judgeAgainst(stored, () => (setAside = true));
  checkSettings(state.settings, judge);
  checkPeopleAndPlaces(state, indexes.clients, indexes.sites, judge);
  for (const record of [...state.requests, ...state.orders, ...state.maintenance]) checkWorkReference(record, indexes);
  for (const order of state.orders) judge.record("orders", order, () => checkOrderDetails(order));
  checkCatalogRecords(state, judge);
  checkCatalogs(state, judge);
  // Products, services, employees and equipment are never removed, so what a
  // record as stored names of them is still there.
  for (const order of state.orders) judge.record("orders", order, () => checkOrderMaterials(order, indexes.products));
  for (const request of state.requests) judge.record("requests", request, () => checkSavedQuotation(request, indexes));
  for (const order of state.orders) judge.record("orders", order, () => checkSavedQuotation(order, indexes, "The Work Order"));
  const numbered = checkUniqueNumbers(state);
  for (const order of state.orders) checkOrderVisit(order, indexes.equipment, indexes.requests, judge);
  for (const request of state.requests) checkRequestLinks(request, indexes, judge);
  const occurrences = state.orders.map((order) => order.occurrence).filter((occurrence) => !isBlank(occurrence));
  if (new Set(occurrences).size !== occurrences.length) fail("Duplicate maintenance occurrence");
  if (!setAside) keep?.({ byId: indexes, byNumber: numbered });
  return state;
}
