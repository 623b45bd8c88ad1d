// Service zones: named sets of cities and towns. Every client, site, employee,
// request and work order carries the zone of its city.
import { timestampOf } from "../values/dates";
import { fail } from "../values/failure";
import { byEnglishName } from "../values/nameOrder";
import { isBlank, isRecord, textOf, withFields, type JsonRecord } from "../values/json";
import { newRecordId, type RecordId, storedOrNextNumber } from "../state/recordNumbers";
import { validateText } from "../values/textValidation";
import type { ServiceZone } from "../state/storedRecords";

export const REGISTRY_VERSION = 1;
export const MAX_ZONE_CITIES = 100;
const MAX_AUTOMATIC_ZONE_NAMES = 10_000;
const ZONE_NAME_PREFIX = "Zone ";
const AUTOMATIC_ZONE_LETTERS = /^zone ([a-z]+)/i;
const NUMBERED_COLOMBO = /^colombo 0*(\d{1,2})$/;
const HIGHEST_COLOMBO_DISTRICT = 15;

export interface ZoneCityOption {
  id: string;
  name: string;
  zoneId: RecordId;
  zoneName: string;
}

// Normalising takes Unicode and locale work, and the same city names come up
// for record after record: their forms are remembered, up to a limit.
const MAX_REMEMBERED_CITIES = 10_000;
const normalizedCities = new Map<string, string>();

/** The form in which cities (and zone names) are compared: Colombo 03 and colombo 3 are one city. */
export function normalizeCity(text: unknown): string {
  const raw = textOf(text);
  const remembered = normalizedCities.get(raw);
  if (remembered !== undefined) return remembered;
  const normalized = cityForm(raw);
  if (normalizedCities.size >= MAX_REMEMBERED_CITIES) normalizedCities.clear();
  normalizedCities.set(raw, normalized);
  return normalized;
}

function cityForm(raw: string): string {
  const normalized = raw.normalize("NFKC").trim().replace(/\s+/g, " ").toLocaleLowerCase("en-LK");
  const colombo = NUMBERED_COLOMBO.exec(normalized);
  if (colombo) {
    const district = Number(colombo[1]);
    if (district >= 1 && district <= HIGHEST_COLOMBO_DISTRICT) return `colombo ${district}`;
  }
  return normalized;
}

function isActive(zone: ServiceZone): boolean {
  return zone.active !== false;
}

// A zone records can be placed in: an active one with an id of text another tool did not leave empty or out of kind.
function isAssignable(zone: ServiceZone): boolean {
  return isActive(zone) && typeof zone.id === "string" && zone.id !== "";
}

function citiesOf(zone: ServiceZone): unknown[] {
  return Array.isArray(zone.cities) ? zone.cities : [];
}

/** A finder of the first active zone that lists a city and has an id records can name, for many cities against the same zones. */
export function zoneFinder(zones: readonly ServiceZone[]): (city: unknown) => ServiceZone | undefined {
  const { byCity } = zoneIndex(zones);
  return (city) => {
    const wanted = normalizeCity(city);
    return wanted ? byCity.get(wanted)?.find(isAssignable) : undefined;
  };
}

/** The first active zone that lists the city and has an id records can name, if any. */
export function zoneForCity(zones: readonly ServiceZone[], city: unknown): ServiceZone | undefined {
  return zoneFinder(zones)(city);
}

/** Every city of every active zone that records can name as a picker option, sorted by name. */
export function zoneCityOptions(zones: readonly ServiceZone[]): ZoneCityOption[] {
  return zones
    .filter(isAssignable)
    .flatMap((zone) =>
      citiesOf(zone).map((city) => ({
        id: `${zone.id}:${normalizeCity(city)}`,
        name: textOf(city),
        zoneId: zone.id,
        zoneName: textOf(zone.name),
      })),
    )
    .sort(byEnglishName);
}

/** "Zone " and the n-th letter name, counted in bijective base 26: 0 is A, 26 is AA. */
export function zoneLetterName(n: number): string {
  let letters = "";
  for (let rest = n + 1; rest > 0; rest = Math.floor((rest - 1) / 26)) {
    letters = String.fromCharCode(65 + ((rest - 1) % 26)) + letters;
  }
  return `${ZONE_NAME_PREFIX}${letters}`;
}

/** The first automatic zone name whose letters no zone uses yet. */
export function nextZoneName(zones: readonly ServiceZone[]): string {
  const used = new Set<string>();
  for (const zone of zones) {
    const match = AUTOMATIC_ZONE_LETTERS.exec(textOf(zone.name));
    if (match) used.add(match[1].toUpperCase());
  }
  for (let n = 0; n <= MAX_AUTOMATIC_ZONE_NAMES; n += 1) {
    const name = zoneLetterName(n);
    if (!used.has(name.slice(ZONE_NAME_PREFIX.length))) return name;
  }
  return fail("Too Many Service Zones.");
}

/** A copy of the zones in which each blank-named zone is named against the zones before it. */
export function nameUnnamedZones(zones: readonly ServiceZone[]): ServiceZone[] {
  const named: ServiceZone[] = [];
  for (const zone of zones) named.push(isBlank(zone.name) ? { ...zone, name: nextZoneName(named) } : zone);
  return named;
}

function checkedText(field: string, value: unknown, label: string, required: boolean, maxLength: number, multiline = false): string {
  const message = validateText(value, { label, required, maxLength, multiline });
  if (message) fail(message, [field]);
  return textOf(value).trim();
}

function zoneCities(value: unknown): string[] {
  if (!Array.isArray(value) || value.length < 1 || value.length > MAX_ZONE_CITIES) {
    fail("Add At Least One City / Town, Up To 100.", ["cities"]);
  }
  const seen = new Set<string>();
  return value.map((city) => {
    const message = validateText(city, { label: "City / Town", required: true, kind: "city", maxLength: 80 });
    if (message) fail(message, ["cities"]);
    const key = normalizeCity(city);
    if (seen.has(key)) fail("This City / Town Is Already Added.", ["cities"]);
    seen.add(key);
    return (city as string).trim();
  });
}

/** The zones of a list by name, and the active ones by each city they list, both as `normalizeCity` writes them, in list order. */
export interface ZoneIndex {
  byName: ReadonlyMap<string, readonly ServiceZone[]>;
  byCity: ReadonlyMap<string, readonly ServiceZone[]>;
}

export function zoneIndex(zones: readonly ServiceZone[]): ZoneIndex {
  const byName = new Map<string, ServiceZone[]>();
  const byCity = new Map<string, ServiceZone[]>();
  const add = (table: Map<string, ServiceZone[]>, key: string, zone: ServiceZone) => {
    const holders = table.get(key);
    if (holders === undefined) table.set(key, [zone]);
    else if (holders.at(-1) !== zone) holders.push(zone);
  };
  for (const zone of zones) {
    if (!isRecord(zone)) continue;
    add(byName, normalizeCity(zone.name), zone);
    if (isActive(zone)) for (const listed of citiesOf(zone)) add(byCity, normalizeCity(listed), zone);
  }
  return { byName, byCity };
}

/**
 * The stored zone of a form; fails with the first rule it breaks. A whole
 * list checks each of its zones against one `index` of it.
 */
export function buildServiceZone(
  form: JsonRecord,
  stored: ServiceZone | null | undefined,
  zones: readonly ServiceZone[],
  index: ZoneIndex = zoneIndex(zones),
): ServiceZone {
  const id = stored?.id;
  const isOther = (zone: ServiceZone) => id === undefined || zone.id !== id;
  const name = checkedText("name", form.name, "Zone Name", true, 180);
  if (index.byName.get(normalizeCity(name))?.some(isOther)) fail("This Zone Name Is Already Used.", ["name"]);
  const notes = checkedText("notes", form.notes, "Coverage Notes", false, 10_000, true);
  if (form.active !== undefined && typeof form.active !== "boolean") fail("Choose A Valid Zone Status.", ["active"]);
  const active = form.active !== false;
  const cities = zoneCities(form.cities);
  if (active) {
    for (const city of cities) {
      const owner = index.byCity.get(normalizeCity(city))?.find(isOther);
      if (owner) fail(`${city} Is Already Mapped To ${textOf(owner.name)}.`, ["cities"]);
    }
  }
  const now = timestampOf();
  return {
    ...stored,
    id: id ?? newRecordId(),
    number: storedOrNextNumber(stored, zones, "ZON"),
    name,
    cities,
    notes,
    active,
    registryVersion: REGISTRY_VERSION,
    createdAt: stored?.createdAt ?? now,
    updatedAt: now,
  };
}

interface ZonedRecord extends JsonRecord {
  id: RecordId;
  city?: string;
  clientId?: string;
  siteId?: string;
  customerSnapshot?: unknown;
}

interface ZonedState extends JsonRecord {
  serviceZones?: ServiceZone[];
  clients?: ZonedRecord[];
  sites?: ZonedRecord[];
  employees?: ZonedRecord[];
  requests?: ZonedRecord[];
  orders?: ZonedRecord[];
}

function firstFilledCity(...cities: unknown[]): string {
  return textOf(cities.find((city) => !isBlank(city)));
}

type ZonedList = "clients" | "sites" | "employees" | "requests" | "orders";
const ZONED_LISTS: ZonedList[] = ["clients", "sites", "employees", "requests", "orders"];

// The clients or sites by id, built when first read, and the ids looked up in vain.
interface CityTable {
  byId?: Map<unknown, ZonedRecord>;
  missed: Set<unknown>;
}

// What the last call gave: the zones it read, its zoned lists, every record it
// found carrying the zone they give, and the tables it looked cities up in.
// Records are replaced, never changed in place, so while the zones zone alike
// (the same ids, names, cities and activity, in the same order), and the
// clients and sites keep the same ids and cities, all of that
// stays true (zoning changes only a record's zone, never the cities the tables
// are read for). Clients and sites added after those stay true to it as well,
// unless a table holds their id or looked it up in vain; they join the tables.
interface ZoneContext {
  zones: readonly unknown[];
  lists: Partial<Record<ZonedList, readonly JsonRecord[]>>;
  current: WeakSet<JsonRecord>;
  zoneOf?: (city: unknown) => ServiceZone | undefined;
  clients: CityTable;
  sites: CityTable;
}
let lastContext: ZoneContext | undefined;

function sameRecords(a: readonly unknown[], b: readonly unknown[]): boolean {
  return a === b || (a.length === b.length && a.every((record, i) => record === b[i]));
}

// Whether two zones place every city alike and give it the same zone id and
// name: what else a zone holds (its notes, say) zones no record.
function zonesAlike(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (!isRecord(a) || !isRecord(b)) return false;
  const one = a as ServiceZone;
  const other = b as ServiceZone;
  return one.id === other.id && textOf(one.name) === textOf(other.name) && isActive(one) === isActive(other) &&
    sameRecords(citiesOf(one), citiesOf(other));
}

function sameZoning(a: readonly unknown[], b: readonly unknown[]): boolean {
  return a === b || (a.length === b.length && a.every((zone, i) => zonesAlike(zone, b[i])));
}

// The clients or sites `after` adds at the end of `before`, whose own ids and
// cities it keeps (a client numbered again, or renamed, is kept); none when it
// keeps fewer.
function addedAfter(before: readonly JsonRecord[], after: readonly JsonRecord[]): readonly JsonRecord[] | undefined {
  const alike = (one: JsonRecord, other: JsonRecord) => one === other || (one.id === other.id && one.city === other.city);
  if (after.length < before.length || !before.every((record, i) => alike(record, after[i]))) return undefined;
  return after.slice(before.length);
}

// Whether the table stays true with the added records in it, which it then takes.
function tookAdded(table: CityTable, added: readonly JsonRecord[] | undefined): boolean {
  if (added === undefined) return false;
  const { byId } = table;
  if (byId === undefined) return true;
  if (added.some((record) => byId.has(record.id) || table.missed.has(record.id))) return false;
  for (const record of added) byId.set(record.id, record as ZonedRecord);
  return true;
}

function zoneContext(state: ZonedState): ZoneContext {
  const last = lastContext;
  const zones = state.serviceZones ?? [];
  if (last && sameZoning(last.zones, zones) && tookAdded(last.clients, addedAfter(last.lists.clients ?? [], state.clients ?? [])) &&
    tookAdded(last.sites, addedAfter(last.lists.sites ?? [], state.sites ?? []))) {
    return last;
  }
  return { zones, lists: {}, current: new WeakSet(), clients: { missed: new Set() }, sites: { missed: new Set() } };
}

function lookedUp(table: CityTable, records: readonly ZonedRecord[] | undefined, id: string): ZonedRecord | undefined {
  table.byId ??= new Map((records ?? []).map((record) => [record.id, record]));
  const found = table.byId.get(id);
  if (found === undefined) table.missed.add(id);
  return found;
}

// The list with each record zoned, except those where the last call left them;
// the very same list when no record changed.
function zonedList<R extends JsonRecord>(list: readonly R[], previous: readonly JsonRecord[], zone: (record: R) => R): readonly R[] {
  if (list === previous) return list;
  let zoned: R[] | undefined;
  for (let i = 0; i < list.length; i += 1) {
    const record = list[i];
    if (record === previous[i]) continue;
    const next = zone(record);
    if (next === record) continue;
    zoned ??= list.slice();
    zoned[i] = next;
  }
  return zoned ?? list;
}

/** The state with zoneId and zoneName set on every client, site, employee, request and work order. */
export function assignZones<T extends ZonedState>(state: T): T {
  const context = zoneContext(state);
  // Records are never changed in place, so one that already carries its zone is kept as it is.
  const withZone = <R extends JsonRecord>(record: R, cityOf: () => unknown): R => {
    if (context.current.has(record)) return record;
    context.zoneOf ??= zoneFinder(state.serviceZones ?? []);
    const zone = context.zoneOf(cityOf());
    const zoneId = zone ? zone.id : "";
    const zoneName = zone ? textOf(zone.name) : "";
    const current = Object.hasOwn(record, "zoneId") && Object.hasOwn(record, "zoneName") && record.zoneId === zoneId && record.zoneName === zoneName;
    const zoned = current ? record : withFields(record, { zoneId, zoneName });
    context.current.add(zoned);
    return zoned;
  };
  const clientCity = (record: ZonedRecord) => lookedUp(context.clients, state.clients, textOf(record.clientId))?.city;
  const visitCity = (record: ZonedRecord) => {
    const snapshot = isRecord(record.customerSnapshot) ? record.customerSnapshot.city : undefined;
    return firstFilledCity(snapshot, lookedUp(context.sites, state.sites, textOf(record.siteId))?.city, clientCity(record));
  };
  const cityOf: Record<ZonedList, (record: ZonedRecord) => unknown> = {
    clients: (client) => client.city,
    sites: (site) => firstFilledCity(site.city, clientCity(site)),
    employees: (employee) => employee.city,
    requests: visitCity,
    orders: visitCity,
  };
  const zoned: JsonRecord = { ...state };
  for (const name of ZONED_LISTS) {
    const list = state[name];
    if (!list) {
      delete context.lists[name];
      continue;
    }
    const zonedRecords = zonedList(list, context.lists[name] ?? [], (record) => withZone(record, () => cityOf[name](record)));
    context.lists[name] = zonedRecords;
    zoned[name] = zonedRecords;
  }
  context.zones = state.serviceZones ?? [];
  lastContext = context;
  return zoned as T;
}
