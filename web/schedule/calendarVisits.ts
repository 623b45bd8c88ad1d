// The calendar's visits: every work order, and every open service request that
// has not become a work order yet, read into one flat shape with the customer,
// service, employee and place a card shows.
import { isIsoDate } from "../rules/values/dates";
import { isRecord, textOf, type JsonRecord } from "../rules/values/json";
import { nationalDigits } from "../rules/values/phones";
import { readStored } from "../rules/values/storedNumbers";
import type { DateRange } from "./calendarPeriods";

export const CALENDAR_STATUSES = ["Unscheduled", "Scheduled", "In Progress", "On Hold", "Completed", "Cancelled", "Missed"] as const;
export type VisitKind = "orders" | "requests";

export interface CalendarVisit {
  key: string;
  id: string;
  kind: VisitKind;
  record: JsonRecord;
  number: string;
  requestNumber: string;
  date: string;
  time: string;
  duration: number;
  customerName: string;
  phone: string;
  secondaryPhone: string;
  serviceId: string;
  serviceKey: string;
  serviceName: string;
  employeeId: string;
  employeeName: string;
  location: string;
  city: string;
  status: string;
}

export interface CalendarFilters {
  employee?: string;
  status?: string;
  service?: string;
  query?: string;
}

interface CalendarSource {
  orders?: readonly JsonRecord[];
  requests?: readonly JsonRecord[];
  clients?: readonly JsonRecord[];
  sites?: readonly JsonRecord[];
  employees?: readonly JsonRecord[];
  services?: readonly JsonRecord[];
}

type Lookup = ReadonlyMap<string, JsonRecord>;

const UNDATED_SORT_DATE = "9999";
const PHONE_QUERY = /^[\d\s+().-]+$/;
const collator = new Intl.Collator();

function byId(records: readonly JsonRecord[] | undefined): Lookup {
  const map = new Map<string, JsonRecord>();
  for (const record of records ?? []) if (typeof record.id === "string") map.set(record.id, record);
  return map;
}

/** "Cancelled", "Missed", else the record's status, else "Unscheduled". */
export function calendarStatus(record: JsonRecord): string {
  if (record.status === "Cancelled") return "Cancelled";
  if (record.visitStatus === "Missed") return "Missed";
  return textOf(record.status) || "Unscheduled";
}

const field = (record: JsonRecord | undefined, key: string): string => (record ? textOf(record[key]) : "");
const snapshotOf = (record: JsonRecord, key: string): JsonRecord | undefined => (isRecord(record[key]) ? record[key] : undefined);

// The address of a visit: the customer snapshot, else a site with an address,
// else the client's service address, else the client itself.
function addressOf(record: JsonRecord, client: JsonRecord | undefined, site: JsonRecord | undefined): JsonRecord {
  const snapshot = snapshotOf(record, "customerSnapshot");
  if (snapshot) return snapshot;
  if (site && (field(site, "addressLine1") || field(site, "address") || field(site, "city"))) {
    return {
      addressLine1: field(site, "addressLine1") || field(site, "address"),
      addressLine2: field(site, "addressLine2"),
      city: field(site, "city") || field(client, "city"),
    };
  }
  const serviceAddress = client && isRecord(client.serviceAddress) ? client.serviceAddress : undefined;
  if (serviceAddress && field(serviceAddress, "addressLine1")) return serviceAddress;
  return client ?? {};
}

interface Place {
  location: string;
  city: string;
}

function placeOf(address: JsonRecord, client: JsonRecord | undefined): Place {
  const city = field(address, "city") || field(client, "city");
  const lines = [field(address, "addressLine1"), field(address, "addressLine2"), field(address, "city")].filter(Boolean);
  return { location: lines.length > 0 ? lines.join(", ") : city, city };
}

// What the visits of one state share: its records by id, and the places and
// date checks already worked out (many visits share a client, a site and a day).
interface Lookups {
  clients: Lookup;
  sites: Lookup;
  employees: Lookup;
  services: Lookup;
  requests: Lookup;
  places: Map<string, Place>;
  dates: Map<unknown, boolean>;
}

// The calendar is drawn again on each entry to its page and each step of its
// period: what it reads from the whole of a workspace state is kept per state.
const lookupsByState = new WeakMap<CalendarSource, Lookups>();
const undatedByState = new WeakMap<CalendarSource, CalendarVisit[]>();
const summaryByState = new WeakMap<CalendarSource, CalendarSummary>();

function lookupsOf(state: CalendarSource): Lookups {
  let lookups = lookupsByState.get(state);
  if (!lookups) {
    lookups = {
      clients: byId(state.clients),
      sites: byId(state.sites),
      employees: byId(state.employees),
      services: byId(state.services),
      requests: byId(state.requests),
      places: new Map(),
      dates: new Map(),
    };
    lookupsByState.set(state, lookups);
  }
  return lookups;
}

function visitPlace(record: JsonRecord, client: JsonRecord | undefined, lookups: Lookups): Place {
  const snapshot = snapshotOf(record, "customerSnapshot");
  if (snapshot) return placeOf(snapshot, client);
  const key = `${textOf(record.clientId)}\u0000${textOf(record.siteId)}`;
  let place = lookups.places.get(key);
  if (!place) {
    place = placeOf(addressOf(record, client, lookups.sites.get(textOf(record.siteId))), client);
    lookups.places.set(key, place);
  }
  return place;
}

function visitDate(record: JsonRecord, lookups: Lookups): string {
  let valid = lookups.dates.get(record.date);
  if (valid === undefined) {
    valid = isIsoDate(record.date);
    lookups.dates.set(record.date, valid);
  }
  return valid ? (record.date as string) : "";
}

interface VisitService {
  serviceId: string;
  serviceKey: string;
  serviceName: string;
}

function visitService(record: JsonRecord, lookups: Lookups): VisitService {
  const serviceSnapshot = snapshotOf(record, "serviceSnapshot");
  const serviceId = textOf(record.workServiceId) || textOf(record.serviceId);
  return {
    serviceId,
    serviceKey: serviceId || textOf(record.serviceName) || field(serviceSnapshot, "name"),
    serviceName:
      textOf(record.serviceName) ||
      field(snapshotOf(record, "catalogServiceSnapshot"), "name") ||
      field(serviceSnapshot, "name") ||
      field(lookups.services.get(serviceId), "name"),
  };
}

function visitOf(kind: VisitKind, record: JsonRecord, date: string, lookups: Lookups): CalendarVisit {
  const id = textOf(record.id);
  const client = lookups.clients.get(textOf(record.clientId));
  const customer = snapshotOf(record, "customerSnapshot");
  const { serviceId, serviceKey, serviceName } = visitService(record, lookups);
  const employeeId = textOf(record.employeeId);
  const { location, city } = visitPlace(record, client, lookups);
  const sourceRequest = kind === "orders" ? lookups.requests.get(textOf(record.requestId)) : record;
  return {
    key: `${kind}:${id}`,
    id,
    kind,
    record,
    number: textOf(record.number),
    requestNumber: field(sourceRequest, "number"),
    date,
    time: textOf(record.time),
    duration: readStored("duration", record.duration) ?? 0,
    customerName: field(customer, "name") || field(client, "name"),
    phone: field(customer, "mobile") || field(customer, "phone") || field(client, "phone") || field(client, "mobile"),
    secondaryPhone: field(customer, "secondaryPhone") || field(client, "secondaryPhone"),
    serviceId,
    serviceKey,
    serviceName,
    employeeId,
    employeeName: field(lookups.employees.get(employeeId), "name"),
    location,
    city,
    status: calendarStatus(record),
  };
}

type SortFields = Pick<CalendarVisit, "date" | "time" | "number" | "key">;

function sortText(visit: SortFields): string {
  return `${visit.date || UNDATED_SORT_DATE} ${visit.time} ${visit.number}`;
}

// Texts of these characters only compare the same byte by byte as in the
// locale-aware order (dashes before digits before capitals, no case to weigh),
// so the common record numbers and times skip the slower comparison.
const PLAIN_SORT_TEXT = /^[A-Z0-9-]*$/;
const SORTABLE_TIME = /^(\d\d:\d\d)?$/;

const byKey = (a: SortFields, b: SortFields): number => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0);

function compareNumbers(a: string, b: string): number {
  if (PLAIN_SORT_TEXT.test(a) && PLAIN_SORT_TEXT.test(b)) return a < b ? -1 : a > b ? 1 : 0;
  return collator.compare(a, b);
}

/**
 * The calendar's order: the texts "<date, else 9999> <time> <number>" in the
 * locale-aware order, then the keys. Dates are calendar dates or empty and
 * well-formed times differ in digits only, so both compare as plain text; a
 * malformed time falls back to the whole text.
 */
function compareVisits(a: SortFields, b: SortFields): number {
  const dateA = a.date || UNDATED_SORT_DATE;
  const dateB = b.date || UNDATED_SORT_DATE;
  if (dateA !== dateB) return dateA < dateB ? -1 : 1;
  if (a.time !== b.time) {
    if (SORTABLE_TIME.test(a.time) && SORTABLE_TIME.test(b.time)) return a.time < b.time ? -1 : 1;
    return collator.compare(sortText(a), sortText(b)) || byKey(a, b);
  }
  return compareNumbers(a.number, b.number) || byKey(a, b);
}

// Each record that is a visit, with its kind and its date ("" when it has no
// calendar date): every work order, then the requests not yet converted.
function eachVisitRecord(state: CalendarSource, lookups: Lookups, visit: (kind: VisitKind, record: JsonRecord, date: string) => void): void {
  const orders = state.orders ?? [];
  const converted = new Set<string>();
  for (const order of orders) {
    const requestId = textOf(order.requestId);
    if (requestId) converted.add(requestId);
    visit("orders", order, visitDate(order, lookups));
  }
  for (const request of state.requests ?? []) {
    if (!textOf(request.orderId) && !converted.has(textOf(request.id))) visit("requests", request, "");
  }
}

/**
 * Every work order and every request not yet converted, as visits: dated ones
 * by day and time, undated ones last. With a period, only the visits dated
 * within it and the undated ones, in the same order; the rest are not read.
 */
export function calendarVisits(state: CalendarSource, period?: DateRange): CalendarVisit[] {
  const lookups = lookupsOf(state);
  // Only work orders carry dates: a request is a visit until it is converted.
  const dated: CalendarVisit[] = [];
  for (const order of state.orders ?? []) {
    const date = visitDate(order, lookups);
    if (date !== "" && (!period || (date >= period.start && date <= period.end))) dated.push(visitOf("orders", order, date, lookups));
  }
  return mergeVisits(dated.sort(compareVisits), undatedVisits(state, lookups));
}

/** The undated visits in the calendar's order, made once per state whatever the period. */
function undatedVisits(state: CalendarSource, lookups: Lookups): CalendarVisit[] {
  let undated = undatedByState.get(state);
  if (!undated) {
    const made: CalendarVisit[] = [];
    eachVisitRecord(state, lookups, (kind, record, date) => {
      if (date === "") made.push(visitOf(kind, record, date, lookups));
    });
    undated = made.sort(compareVisits);
    undatedByState.set(state, undated);
  }
  return undated;
}

/** Two lists in the calendar's order as one list in that order. */
function mergeVisits(a: readonly CalendarVisit[], b: readonly CalendarVisit[]): CalendarVisit[] {
  const merged: CalendarVisit[] = [];
  let i = 0;
  let j = 0;
  while (i < a.length && j < b.length) merged.push(compareVisits(a[i], b[j]) <= 0 ? a[i++] : b[j++]);
  while (i < a.length) merged.push(a[i++]);
  while (j < b.length) merged.push(b[j++]);
  return merged;
}

/** What the calendar offers over all its visits, whatever the period: the statuses present and each service key's name. */
export interface CalendarSummary {
  statuses: ReadonlySet<string>;
  services: ReadonlyMap<string, string>;
}

/**
 * The statuses of every visit and each service key with the name of its first
 * visit, keys in the order of those first visits as the calendar sorts them;
 * read without making the visits themselves.
 */
export function calendarSummary(state: CalendarSource): CalendarSummary {
  let summary = summaryByState.get(state);
  if (!summary) {
    summary = summaryOf(state);
    summaryByState.set(state, summary);
  }
  return summary;
}

function summaryOf(state: CalendarSource): CalendarSummary {
  const lookups = lookupsOf(state);
  const statuses = new Set<string>();
  const firsts = new Map<string, SortFields & { name: string }>();
  eachVisitRecord(state, lookups, (kind, record, date) => {
    statuses.add(calendarStatus(record));
    const { serviceKey, serviceName } = visitService(record, lookups);
    if (!serviceKey) return;
    const held = firsts.get(serviceKey);
    const candidate = { key: `${kind}:${textOf(record.id)}`, date, time: textOf(record.time), number: textOf(record.number), name: serviceName };
    if (!held || compareVisits(candidate, held) < 0) firsts.set(serviceKey, candidate);
  });
  const inOrder = [...firsts].sort(([, a], [, b]) => compareVisits(a, b));
  return { statuses, services: new Map(inOrder.map(([key, first]) => [key, first.name])) };
}

/** Text for searching: NFKC, lower case, no surrounding space. */
export function searchKey(text: string): string {
  return text.normalize("NFKC").toLocaleLowerCase().trim();
}

function matchesQuery(visit: CalendarVisit, query: string, phone: string): boolean {
  const text = [visit.customerName, visit.number, visit.requestNumber, visit.phone, visit.secondaryPhone, visit.location, visit.city].join(" ");
  if (searchKey(text).includes(query)) return true;
  if (!phone) return false;
  return nationalDigits(visit.phone).includes(phone) || nationalDigits(visit.secondaryPhone).includes(phone);
}

/** The visits that pass the employee, status, service and search filters; an empty filter passes all. */
export function filterCalendarVisits(visits: readonly CalendarVisit[], filters: CalendarFilters): CalendarVisit[] {
  const { employee = "", status = "", service = "" } = filters;
  const query = searchKey(filters.query ?? "");
  const phone = query && PHONE_QUERY.test(query) ? nationalDigits(query) : "";
  return visits.filter((visit) => {
    if (employee === "unassigned" ? visit.employeeId !== "" : employee !== "" && visit.employeeId !== employee) return false;
    if (status !== "" && visit.status !== status) return false;
    if (service !== "" && visit.serviceKey !== service) return false;
    return query === "" || matchesQuery(visit, query, phone);
  });
}

/** Whether a visit may be dropped on a day: it has no date and is still open. */
export function canSchedule(visit: CalendarVisit): boolean {
  return visit.date === "" && !["Cancelled", "Completed", "Missed"].includes(visit.status);
}
