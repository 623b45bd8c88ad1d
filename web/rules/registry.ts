// The registry: equipment and service zones, saved whole by the registry screens.
import { EQUIPMENT_STATUSES, buildEquipment, type Equipment } from "./equipment";
import { fail } from "./failure";
import { allDistinct, isRecord, type JsonRecord } from "./json";
import { buildServiceZone, nameUnnamedZones, normalizeCity, zoneIndex, type ServiceZone } from "./serviceZones";

export const MAX_REGISTRY_RECORDS = 10_000;

export interface Registry {
  equipment: Equipment[];
  serviceZones: ServiceZone[];
}

/** The registry of a state: new lists of its equipment and zones, with unnamed zones named. */
export function migrateRegistry(state: { equipment?: readonly Equipment[]; serviceZones?: readonly ServiceZone[] }): Registry {
  return { equipment: [...(state.equipment ?? [])], serviceZones: nameUnnamedZones(state.serviceZones ?? []) };
}

function checkRecords(records: unknown, stored: readonly JsonRecord[], prefix: string): JsonRecord[] {
  if (!Array.isArray(records) || records.length > MAX_REGISTRY_RECORDS) fail("Invalid Registry Records.");
  const list = records.map((record: unknown) => (isRecord(record) ? record : {}));
  if (!allDistinct(list, (record) => record.id) || !allDistinct(list, (record) => record.number)) {
    fail("Invalid Registry Records.");
  }
  const ids = new Set(list.map((record) => record.id));
  if (stored.some((record) => !ids.has(record.id))) fail("Existing Registry Records Cannot Be Removed.");
  const numberPattern = new RegExp(`^${prefix}-\\d{4,}$`);
  for (const [i, record] of list.entries()) {
    if (!isRecord(records[i]) || typeof record.id !== "string" || typeof record.number !== "string" || !numberPattern.test(record.number)) {
      fail("Invalid Registry ID.");
    }
  }
  return list;
}

/** Checks a registry against the stored one before it is saved, and gives it back (zones named unless editing). */
export function checkRegistry(registry: unknown, stored: Partial<Registry> | null | undefined, editing: boolean): Registry {
  if (!isRecord(registry) || !Array.isArray(registry.equipment) || !Array.isArray(registry.serviceZones)) {
    fail("Invalid Registry Records.");
  }
  const zones = (editing ? registry.serviceZones : nameUnnamedZones(registry.serviceZones)) as ServiceZone[];
  const zoneNames = zones.map((zone) => normalizeCity(isRecord(zone) ? zone.name : ""));
  if (!allDistinct(zoneNames)) fail("Use Unique Zone Names.");
  const storedEquipment = stored?.equipment ?? [];
  const equipment = checkRecords(registry.equipment, storedEquipment, "EQP") as Equipment[];
  checkRecords(zones, stored?.serviceZones ?? [], "ZON");
  for (const item of equipment) {
    if (!(EQUIPMENT_STATUSES as readonly unknown[]).includes(item.status)) fail("Invalid Equipment Status.");
    const before = storedEquipment.find((candidate) => candidate.id === item.id);
    if (editing && before && before.number !== item.number) fail("Equipment Identity Cannot Be Changed After Creation.");
    buildEquipment(item, item, equipment);
  }
  const index = zoneIndex(zones);
  for (const zone of zones) {
    if (typeof zone.active !== "boolean") fail("Invalid Zone Status.");
    buildServiceZone(zone, zone, zones, index);
  }
  return { ...registry, equipment, serviceZones: zones } as Registry;
}
