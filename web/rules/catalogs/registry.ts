// The registry: equipment and service zones, saved whole by the registry screens.
import { EQUIPMENT_STATUSES, buildEquipment } from "./equipment";
import type { Equipment, ServiceZone } from "../state/storedRecords";
import { fail, refusalOf } from "../values/failure";
import { isRecord, type JsonRecord } from "../values/json";
import { buildServiceZone, nameUnnamedZones, normalizeCity, zoneIndex } from "./serviceZones";
import { judgeAgainst, type Records, type StoredJudge } from "../values/storedJudge";

export const MAX_REGISTRY_RECORDS = 10_000;

export interface Registry {
  equipment: Equipment[];
  serviceZones: ServiceZone[];
}

/** The registry of a state: new lists of its equipment and zones, with unnamed zones named. */
export function migrateRegistry(state: { equipment?: readonly Equipment[]; serviceZones?: readonly ServiceZone[] }): Registry {
  return { equipment: [...(state.equipment ?? [])], serviceZones: nameUnnamedZones(state.serviceZones ?? []) };
}

function checkRecords(records: unknown, stored: readonly JsonRecord[], list: "equipment" | "serviceZones", prefix: string, judge: StoredJudge): JsonRecord[] {
  if (!Array.isArray(records) || records.length > MAX_REGISTRY_RECORDS || !records.every(isRecord)) fail("Invalid Registry Records.");
  judge.unique(list, records, "id", {}, "Invalid Registry Records.");
  judge.unique(list, records, "number", {}, "Invalid Registry Records.");
  const ids = new Set(records.map((record) => record.id));
  if (stored.some((record) => !ids.has(record.id))) fail("Existing Registry Records Cannot Be Removed.");
  const numberPattern = new RegExp(`^${prefix}-\\d{4,}$`);
  for (const record of records) {
    judge.field(list, record, "id", () => typeof record.id !== "string" && fail("Invalid Registry ID."));
    judge.field(list, record, "number", () => !(typeof record.number === "string" && numberPattern.test(record.number)) && fail("Invalid Registry ID."));
  }
  return records;
}

// Each zone whose name another zone holds too (letter case and spaces aside) is judged.
function checkZoneNames(zones: readonly ServiceZone[], judge: StoredJudge): void {
  const byName = new Map<string, ServiceZone[]>();
  for (const zone of zones) {
    const name = normalizeCity(zone.name);
    byName.set(name, [...(byName.get(name) ?? []), zone]);
  }
  for (const holders of byName.values()) {
    if (holders.length > 1) for (const zone of holders) judge.record("serviceZones", zone, () => fail("Use Unique Zone Names."));
  }
}

/**
 * Checks a registry against the stored one before it is saved, and gives it
 * back (zones named unless editing). What the save left as stored does not
 * refuse it (see storedJudge).
 */
export function checkRegistry(
  registry: unknown,
  stored: Partial<Registry> | null | undefined,
  editing: boolean,
  judge: StoredJudge = judgeAgainst(stored),
): Registry {
  if (!isRecord(registry) || !Array.isArray(registry.equipment) || !Array.isArray(registry.serviceZones)) {
    fail("Invalid Registry Records.");
  }
  const storedEquipment = stored?.equipment ?? [];
  const equipment = checkRecords(registry.equipment, storedEquipment, "equipment", "EQP", judge) as Equipment[];
  const zones = (editing ? registry.serviceZones : nameUnnamedZones(registry.serviceZones)) as ServiceZone[];
  checkRecords(zones, stored?.serviceZones ?? [], "serviceZones", "ZON", judge);
  checkZoneNames(zones, judge);
  for (const item of equipment) {
    // Of equipment stored under one id, any one may be this one.
    const before = storedEquipment.filter((candidate) => candidate.id === item.id);
    if (editing && before.length > 0 && !before.some((candidate) => candidate.number === item.number)) fail("Equipment Identity Cannot Be Changed After Creation.");
    judge.record("equipment", item, () => {
      if (!(EQUIPMENT_STATUSES as readonly unknown[]).includes(item.status)) fail("Invalid Equipment Status.");
      buildEquipment(item, item, equipment);
    });
  }
  // A zone's cities and name are read against the other zones: as stored, against the stored ones.
  const current: Records = { lookups: {}, list: () => zones };
  const indexes = new Map<readonly JsonRecord[], ReturnType<typeof zoneIndex>>();
  const checkZone = (zone: JsonRecord, records: Records) => {
    if (typeof zone.active !== "boolean") fail("Invalid Zone Status.");
    const others = records.list("serviceZones") as ServiceZone[];
    if (!indexes.has(others)) indexes.set(others, zoneIndex(others));
    buildServiceZone(zone, zone as ServiceZone, others, indexes.get(others));
  };
  for (const zone of zones) judge.link("serviceZones", zone, current, checkZone, refusalOf);
  return { ...registry, equipment, serviceZones: zones } as Registry;
}
