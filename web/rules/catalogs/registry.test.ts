import { describe, expect, it } from "vitest";
import { buildEquipment } from "./equipment";
import type { Equipment, ServiceZone } from "../state/storedRecords";
import { checkRegistry, migrateRegistry, type Registry } from "./registry";
import { buildServiceZone } from "./serviceZones";

const ac = buildEquipment({ name: "Split AC", status: "Active", installationDate: "2025-01-01", warrantyExpiry: "2026-01-01" }, null, []);
const cctv = buildEquipment({ name: "CCTV Kit", status: "Retired" }, null, [ac]);
const west = buildServiceZone({ name: "Zone A", cities: ["Colombo 03"], active: true }, null, []);
const hills = buildServiceZone({ name: "Hill Country", cities: ["Kandy"], active: true }, null, [west]);

const coast = { ...buildServiceZone({ name: "Coast", cities: ["Galle", "kandy"], active: true }, null, []), number: "ZON-0003" };

const registry = (): Registry => structuredClone({ equipment: [ac, cctv], serviceZones: [west, hills] });
const changed = (change: (r: Registry) => void): Registry => {
  const r = registry();
  change(r);
  return r;
};

describe("migrateRegistry", () => {
  it("gives new lists that keep the records as they are and name unnamed zones", () => {
    const unnamed = Object.freeze({ ...hills, name: "" });
    const state = { equipment: [ac], serviceZones: [west, unnamed] };
    const migrated = migrateRegistry(state);
    expect(migrated.serviceZones.map((zone) => zone.name)).toEqual(["Zone A", "Zone B"]);
    expect(unnamed.name).toBe("");
    expect(migrated.equipment).not.toBe(state.equipment);
    expect(migrated.serviceZones).not.toBe(state.serviceZones);
    expect(migrated.equipment[0]).toBe(ac);
    expect(migrated.serviceZones[0]).toBe(west);
    expect(migrateRegistry({})).toEqual({ equipment: [], serviceZones: [] });
  });
});

describe("checkRegistry", () => {
  it("gives back a valid registry", () => {
    expect(checkRegistry(registry(), registry(), true)).toEqual(registry());
  });

  it("names unnamed zones unless editing", () => {
    const unnamed = changed((r) => { r.serviceZones[1].name = ""; });
    expect(checkRegistry(unnamed, registry(), false).serviceZones[1].name).toBe("Zone B");
    expect(() => checkRegistry(unnamed, registry(), true)).toThrow("Zone Name Is Required.");
  });

  it.each<[string, (r: Registry) => void, string]>([
    ["zone names equal after normalisation", (r) => { r.serviceZones[1].name = " zone  a"; }, "Use Unique Zone Names."],
    ["equipment that is not a list", (r) => { (r as unknown as Record<string, unknown>).equipment = null; }, "Invalid Registry Records."],
    ["two records with one id", (r) => { r.equipment[1].id = r.equipment[0].id; }, "Invalid Registry Records."],
    ["two records with one number", (r) => { r.serviceZones[1].number = r.serviceZones[0].number; }, "Invalid Registry Records."],
    ["a removed record", (r) => { r.equipment.pop(); }, "Existing Registry Records Cannot Be Removed."],
    ["a number of three digits", (r) => { r.equipment[0].number = "EQP-001"; }, "Invalid Registry ID."],
    ["a number of another prefix", (r) => { r.serviceZones[0].number = "EQP-0003"; }, "Invalid Registry ID."],
    ["a record without an id", (r) => { r.serviceZones.push({ number: "ZON-0003" } as unknown as ServiceZone); }, "Invalid Registry ID."],
    ["an unknown equipment status", (r) => { r.equipment[0].status = "Lost"; }, "Invalid Equipment Status."],
    ["a changed equipment number", (r) => { r.equipment[0].number = "EQP-0009"; }, "Equipment Identity Cannot Be Changed After Creation."],
    ["equipment that its own builder refuses", (r) => { r.equipment[0].warrantyExpiry = "2024-01-01"; }, "Warranty Expiry Cannot Precede Installation Date."],
    ["a zone without a status", (r) => { delete r.serviceZones[0].active; }, "Invalid Zone Status."],
    ["a city in two active zones", (r) => { r.serviceZones[1].cities = ["Kandy", "colombo 3"]; }, "Colombo 03 Is Already Mapped To Hill Country."],
    ["a city of a later active zone", (r) => { r.serviceZones.push(coast); }, "Kandy Is Already Mapped To Coast."],
    ["a city of an inactive zone and of a later active one", (r) => {
      r.serviceZones[0] = { ...r.serviceZones[0], active: false, cities: ["Kandy"] };
      r.serviceZones.push(coast);
    }, "Kandy Is Already Mapped To Coast."],
  ])("refuses %s", (_, change, message) => {
    expect(() => checkRegistry(changed(change), registry(), true)).toThrow(message);
  });

  it("accepts new records, more digits and a city shared with an inactive zone", () => {
    const next = changed((r) => {
      r.equipment.push({ ...buildEquipment({ name: "Inverter" }, null, r.equipment), number: "EQP-10000" } as Equipment);
      r.serviceZones[1] = { ...r.serviceZones[1], active: false, cities: ["Kandy", "Colombo 3"] };
    });
    expect(() => checkRegistry(next, registry(), true)).not.toThrow();
    expect(() => checkRegistry(changed((r) => { r.equipment[0].number = "EQP-0009"; }), registry(), false)).not.toThrow();
    expect(() => checkRegistry(registry(), null, false)).not.toThrow();
  });
});
