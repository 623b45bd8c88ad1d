// The zone editor's rules over its form: a new zone's form, adding a city with
// the whole-zone check, switching a zone active, and the zones directory rows.
import { checkRefusal, refusalOf, type Refusal } from "../rules/values/failure";
import type { JsonRecord } from "../rules/values/json";
import { buildServiceZone, nextZoneName } from "../rules/catalogs/serviceZones";
import type { ServiceZone } from "../rules/state/storedRecords";
import { validateText } from "../rules/values/textValidation";
import { matchesActive, matchesSearch } from "./catalogRows";
import { SERVICE_ZONE_SCHEMA, shownMember, shownTexts } from "../rules/state/recordSchemas";

export interface ZoneForm extends JsonRecord {
  id?: string;
  name: string;
  cities: string[];
  notes: string;
  active: boolean;
}

const CITY_RULE = { label: "City / Town", required: true, kind: "city", maxLength: 80 } as const;

/** A new zone: the first free automatic name, no cities, active. */
export function newZoneForm(zones: readonly ServiceZone[]): ZoneForm {
  return { name: nextZoneName(zones), cities: [], notes: "", active: true };
}

/** The editable form of a stored zone. */
export function zoneToForm(zone: ServiceZone): ZoneForm {
  return {
    ...zone,
    name: shownMember(SERVICE_ZONE_SCHEMA, zone, "name"),
    cities: shownTexts(SERVICE_ZONE_SCHEMA, zone, "cities"),
    notes: shownMember(SERVICE_ZONE_SCHEMA, zone, "notes"),
    active: zone.active !== false,
  };
}

/**
 * The refusal of the whole-zone check for the form with these cities and
 * status, or none. `stored` is the zone the form's save edits: its own, or
 * the one a save of this form stored after its wait ran out.
 */
export function zoneCheckRefusal(form: ZoneForm, cities: readonly string[], active: boolean, zones: readonly ServiceZone[], stored: ServiceZone | null): Refusal | null {
  try {
    buildServiceZone({ ...form, cities: [...cities], active }, stored, zones);
    return null;
  } catch (failure) {
    return refusalOf(failure);
  }
}

/** The cities with one more typed city, or the refusal of it. */
export function addCity(form: ZoneForm, typed: string, zones: readonly ServiceZone[], stored: ServiceZone | null): { cities: string[] } | { refusal: Refusal } {
  const city = typed.trim();
  const textMessage = validateText(city, CITY_RULE);
  if (textMessage) return { refusal: checkRefusal(textMessage, "cities") };
  const cities = [...form.cities, city];
  const refusal = zoneCheckRefusal(form, cities, form.active, zones, stored);
  return refusal ? { refusal } : { cities };
}

/** The cities a submitted zone is saved with: a city left typed in the entry counts as added. */
export function citiesToSave(form: ZoneForm, typed: string): string[] {
  return typed.trim() === "" ? form.cities : [...form.cities, typed.trim()];
}

export interface ZoneFilters {
  search: string;
  status: string;
}

/** The zones whose number, name or cities hold the search, with the chosen status. */
export function zoneRows(zones: readonly ServiceZone[], filters: ZoneFilters): ServiceZone[] {
  return zones.filter((zone) => matchesSearch([zone.number, zone.name, ...shownTexts(SERVICE_ZONE_SCHEMA, zone, "cities")], filters.search) && matchesActive(zone.active, filters.status));
}

/** "1 City" or "3 Cities", and the number of clients in the zone. */
export function zoneCoverage(zone: ServiceZone, clients: readonly JsonRecord[]): { cities: string; clients: string } {
  const cityCount = shownTexts(SERVICE_ZONE_SCHEMA, zone, "cities").length;
  const clientCount = clients.filter((client) => client.zoneId === zone.id).length;
  return { cities: `${cityCount} ${cityCount === 1 ? "City" : "Cities"}`, clients: `${clientCount} Clients` };
}
