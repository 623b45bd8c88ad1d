import { describe, expect, it } from "vitest";
import { buildServiceZone } from "../rules/catalogs/serviceZones";
import type { ServiceZone } from "../rules/state/storedRecords";
import { checkRefusal } from "../rules/values/failure";
import { addCity, citiesToSave, newZoneForm, zoneCheckRefusal, zoneCoverage, zoneRows, zoneToForm, type ZoneForm } from "./zoneForm";

const zoneA = buildServiceZone({ name: "Zone A", cities: ["Colombo 3", "Dehiwala"] }, null, []);
const resting = buildServiceZone({ name: "Zone C", cities: ["Galle"], active: false }, null, [zoneA]);
const zones: ServiceZone[] = [zoneA, resting];

const form = (overrides: Partial<ZoneForm> = {}): ZoneForm => ({ ...newZoneForm(zones), ...overrides });

describe("adding a city to a zone", () => {
  // A new zone whose save stored it after the wait ran out: the open form has no id yet.
  const late = buildServiceZone({ name: "Zone D", cities: ["Kandy"] }, null, zones);
  const withLate = [...zones, late];
  const lateForm = form({ name: "Zone D", cities: ["Kandy"] });

  it.each<[string, ZoneForm, string, ServiceZone | null, ReturnType<typeof addCity>]>([
    ["a city mapped to another active zone, written another way", form(), "colombo 03", null, { refusal: checkRefusal("colombo 03 Is Already Mapped To Zone A.", "cities") }],
    ["the same city twice, in another case and spacing", form({ cities: ["Colombo 03"] }), "  COLOMBO   3 ", null, { refusal: checkRefusal("This City / Town Is Already Added.", "cities") }],
    ["a city of an inactive zone", form(), "Galle", null, { cities: ["Galle"] }],
    ["a mapped city to a zone that is itself inactive", form({ active: false }), "Colombo 03", null, { cities: ["Colombo 03"] }],
    ["a city of the zone being edited stays its own", { ...zoneToForm(zoneA) }, "Kollupitiya", zoneA, { cities: ["Colombo 3", "Dehiwala", "Kollupitiya"] }],
    ["a blank entry", form(), "   ", null, { refusal: checkRefusal("City / Town Is Required.", "cities") }],
    ["with the zone name emptied the whole zone is checked", form({ name: "" }), "Kandy", null, { refusal: checkRefusal("Zone Name Is Required.", "name") }],
    ["a new zone's form checked against the zone its late save stored", lateForm, "Matale", late, { cities: ["Kandy", "Matale"] }],
    ["a new zone's form checked against another zone of its name", lateForm, "Matale", null, { refusal: checkRefusal("This Zone Name Is Already Used.", "name") }],
  ])("%s", (_name, zoneForm, typed, stored, expected) => {
    expect(addCity(zoneForm, typed, withLate, stored)).toEqual(expected);
  });

  it("takes a city left typed in the entry when the zone is saved", () => {
    expect(citiesToSave(form({ cities: ["Kandy"] }), " Matale ")).toEqual(["Kandy", "Matale"]);
    expect(citiesToSave(form({ cities: ["Kandy"] }), "  ")).toEqual(["Kandy"]);
  });
});

describe("the field a zone check names", () => {
  it.each<[string, ZoneForm, string[], string]>([
    ["no city added", form(), [], "cities"],
    ["a city another active zone maps", form(), ["Dehiwala"], "cities"],
    ["a city without letters", form(), ["123"], "cities"],
    ["an empty zone name", form({ name: " " }), ["Kandy"], "name"],
    ["a zone name already used", form({ name: "zone a" }), ["Kandy"], "name"],
    ["notes over their limit", form({ notes: "x".repeat(10_001) }), ["Kandy"], "notes"],
    ["a status that is not one", form({ active: "yes" as unknown as boolean }), ["Kandy"], "active"],
  ])("%s", (_name, zoneForm, cities, field) => {
    expect(zoneCheckRefusal(zoneForm, cities, zoneForm.active, zones, null)?.fields).toEqual([field]);
  });
});

describe("zones directory", () => {
  it("offers a new zone the first free automatic name", () => {
    expect(newZoneForm(zones).name).toBe("Zone B");
  });

  it.each([
    ["a city", { search: "dehiwala", status: "All" }, ["Zone A"]],
    ["the number", { search: (zoneA.number ?? "").toLowerCase(), status: "All" }, ["Zone A"]],
    ["inactive zones", { search: "", status: "Inactive" }, ["Zone C"]],
    ["active zones", { search: "", status: "Active" }, ["Zone A"]],
  ])("finds by %s", (_name, filters, names) => {
    expect(zoneRows(zones, filters).map((zone) => zone.name)).toEqual(names);
  });

  it("reads City for one city and Cities for more, with the zone's clients", () => {
    const clients = [{ id: "a", zoneId: zoneA.id }, { id: "b", zoneId: "" }];
    expect(zoneCoverage(zoneA, clients)).toEqual({ cities: "2 Cities", clients: "1 Clients" });
    expect(zoneCoverage(resting, clients)).toEqual({ cities: "1 City", clients: "0 Clients" });
  });
});
