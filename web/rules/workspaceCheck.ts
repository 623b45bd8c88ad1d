// The whole-state check: the last gate before a state is committed or
// restored. It fails with the first problem it meets, in a fixed order, and
// changes nothing except giving a schema-1 state its later collections.
import { isFixedUnits, isOddAmount } from "./amounts";
import { productImageIssue } from "./catalogItems";
import type { Client } from "./clients";
import { isTimeOfDay } from "./dates";
import { fail } from "./failure";
import { isBlank, isRecord, type JsonRecord } from "./json";
import { excusedAgainst, type OddAmountsExcused } from "./oddAmounts";
import { checkOrderDetails, checkOrderMaterials, checkOrderVisit, type IdIndex } from "./orderChecks";
import { checkClientProfile, checkPeopleCatalog, peopleCatalog, type PeopleState } from "./peopleCatalog";
import { checkProductCatalog, STOCK_SCHEMA, type Product } from "./products";
import { checkSavedQuotation } from "./quotations";
import { CLIENT_PASS_PATTERN } from "./recordNumbers";
import { checkRegistry } from "./registry";
import { DEFAULT_STATUS_OPTIONS, INTERFACE_LANGUAGES, LAYOUT_DIRECTIONS } from "./settings";
import { checkRecordTexts, EMAIL_PATTERN } from "./textValidation";
import { COLLECTIONS, WORKSPACE_SCHEMA, upgradeStateCollections, type CollectionName, type WorkspaceState } from "./workspaceState";

const WEEK_DAYS = 7;
const MIN_ZOOM = 80;
const MAX_ZOOM = 140;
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

function isOpeningDay(day: unknown): boolean {
  if (!isRecord(day) || typeof day.open !== "boolean") return false;
  return !day.open || (isTimeOfDay(day.start) && isTimeOfDay(day.end) && day.start < day.end);
}

export function checkSettings(settings: JsonRecord): void {
  requiredText(settings.name, "Business name");
  requiredText(settings.type, "Business type");
  requiredText(settings.currency, "Currency");
  if (!isBlank(settings.email) && !(typeof settings.email === "string" && EMAIL_PATTERN.test(settings.email.trim()))) fail("Invalid contact email");
  const preferences = (LAYOUT_DIRECTIONS as readonly unknown[]).includes(settings.direction) &&
    typeof settings.enforceHours === "boolean" && typeof settings.shortcuts === "boolean";
  if (!preferences) fail("Invalid workspace preferences");
  if (!(INTERFACE_LANGUAGES as readonly unknown[]).includes(settings.language)) fail("Choose a supported interface language");
  const hours = settings.hours;
  if (!Array.isArray(hours) || hours.length !== WEEK_DAYS || !hours.every(isOpeningDay)) fail("Invalid opening hours");
  if (!(DEFAULT_STATUS_OPTIONS as readonly unknown[]).includes(settings.defaultStatus)) fail("Invalid default visit status");
  const zoom = settings.zoom;
  if (!(typeof zoom === "number" && zoom >= MIN_ZOOM && zoom <= MAX_ZOOM)) fail("Text size must be 80–140%");
}

/**
 * What the whole check asks of one employee; the uniqueness of its id and
 * number is not checked here, nor its cost when its odd amounts are excused.
 */
export function checkEmployeeRecord(employee: JsonRecord, amountsExcused = false): void {
  requiredText(employee.name, "Employee name");
  requiredText(employee.role, "Role");
  const cost = employee.hourlyLaborCostCents;
  if (!amountsExcused && isOddAmount(cost)) fail("Invalid Employee Hourly Labor Cost.");
}

function checkPeopleAndPlaces(state: WorkspaceState, clients: IdIndex, sites: IdIndex, excused: OddAmountsExcused): void {
  for (const employee of state.employees) checkEmployeeRecord(employee, excused("employees", employee));
  for (const client of state.clients) requiredText(client.name, "Client name");
  for (const site of state.sites) checkSiteRecord(site, clients);
  for (const asset of state.assets) {
    requiredText(asset.name, "Asset name");
    reference(sites, "sites", asset.siteId, true);
  }
}

export function checkSiteRecord(site: JsonRecord, clients: IdIndex): void {
  requiredText(site.name, "Site name");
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
  const interval = plan.interval;
  const valid = typeof plan.nextDue === "string" && DATE_FORM.test(plan.nextDue) && Number.isInteger(interval) && (interval as number) >= 1;
  if (!valid) fail("Maintenance needs a due date and positive day interval");
}

export function checkServiceRecord(service: JsonRecord): void {
  requiredText(service.name, "Service name");
  const { duration, price } = service;
  if (!(typeof duration === "number" && duration > 0 && typeof price === "number" && Number.isFinite(price) && price >= 0)) {
    fail("Invalid service duration or price");
  }
}

/** What the whole check asks of one product on its own; its price is left alone when its odd amounts are excused. */
export function checkProductRecord(product: JsonRecord, amountsExcused = false): void {
  requiredText(product.name, "Product name");
  if ((!amountsExcused && !isFixedUnits(product.unitPriceCents)) || typeof product.active !== "boolean") fail("Invalid product price or status");
  const imageMessage = productImageIssue(product.image);
  if (imageMessage) fail(imageMessage);
}

function checkCatalogRecords(state: WorkspaceState, excused: OddAmountsExcused): void {
  for (const plan of state.maintenance) checkMaintenancePlan(plan);
  for (const service of state.services) checkServiceRecord(service);
  for (const product of state.products) checkProductRecord(product, excused("products", product));
}

/** The stored people: clients, employees and attendance together, with the roles. */
export function checkStoredPeople(state: WorkspaceState, excused?: OddAmountsExcused): void {
  checkPeopleCatalog(peopleCatalog(state as PeopleState), null, excused);
}

/** The stored products that keep stock, as one catalog. */
export function checkStockProducts(state: WorkspaceState, excused?: OddAmountsExcused): void {
  const stockProducts = (state.products as Product[]).filter((product) => product.stockSchema === STOCK_SCHEMA);
  checkProductCatalog(stockProducts, [], false, excused);
}

/** The stored equipment and service zones, as one registry. */
export function checkStoredRegistry(state: WorkspaceState): void {
  checkRegistry({ equipment: state.equipment, serviceZones: state.serviceZones }, null, false);
}

function checkCatalogs(state: WorkspaceState, excused: OddAmountsExcused): void {
  checkStoredPeople(state, excused);
  checkStockProducts(state, excused);
  checkStoredRegistry(state);
}

export function checkRequestLinks(request: JsonRecord, indexes: WorkspaceIndexes): void {
  requiredText(request.issue, "Reported issue");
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

// Excuses what `excused` does, and notes whether it excused anything.
function noting(excused: OddAmountsExcused): { excused: OddAmountsExcused; any: () => boolean } {
  let any = false;
  return {
    excused: (family, record) => {
      const yes = excused(family, record);
      any ||= yes;
      return yes;
    },
    any: () => any,
  };
}

/**
 * Checks a whole workspace state and gives it back; fails with the first
 * problem found. Given the state a save started from as `stored`, a record the
 * save left as stored there is not held to the amount rules for a stored
 * amount that is not one (see oddAmounts). A state that passes without such
 * a record hands the tables the check built to `keep`.
 */
export function checkWorkspaceState<T>(candidate: T, keep?: (tables: CheckedTables) => void, stored?: unknown): T & WorkspaceState {
  const indexes = indexedCollections(candidate);
  const state = candidate as T & WorkspaceState;
  const { excused, any: excusedAny } = noting(excusedAgainst(stored));
  checkSettings(state.settings);
  checkPeopleAndPlaces(state, indexes.clients, indexes.sites, excused);
  for (const record of [...state.requests, ...state.orders, ...state.maintenance]) checkWorkReference(record, indexes);
  const ordersExcused = state.orders.map((order) => excused("orders", order));
  state.orders.forEach((order, i) => checkOrderDetails(order, ordersExcused[i]));
  checkCatalogRecords(state, excused);
  checkCatalogs(state, excused);
  state.orders.forEach((order, i) => checkOrderMaterials(order, indexes.products, ordersExcused[i]));
  for (const request of state.requests) checkSavedQuotation(request, indexes, excused("requests", request));
  state.orders.forEach((order, i) => checkSavedQuotation(order, indexes, ordersExcused[i]));
  const numbered = checkUniqueNumbers(state);
  for (const order of state.orders) checkOrderVisit(order, indexes.equipment, indexes.requests);
  for (const request of state.requests) checkRequestLinks(request, indexes);
  const occurrences = state.orders.map((order) => order.occurrence).filter((occurrence) => !isBlank(occurrence));
  if (new Set(occurrences).size !== occurrences.length) fail("Duplicate maintenance occurrence");
  if (!excusedAny()) keep?.({ byId: indexes, byNumber: numbered });
  return state;
}
