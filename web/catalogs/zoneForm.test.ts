import { describe, expect, it } from "vitest";
import { buildServiceZone, type ServiceZone } from "../rules/serviceZones";
import { addCity, citiesToSave, newZoneForm, zoneCoverage, zoneRows, zoneToForm, type ZoneForm } from "./zoneForm";

const zoneA = buildServiceZone({ name: "Zone A", cities: ["Colombo 3", "Dehiwala"] }, null, []);
const resting = buildServiceZone({ name: "Zone C", cities: ["Galle"], active: false }, null, [zoneA]);
const zones: ServiceZone[] = [zoneA, resting];

const form = (overrides: Partial<ZoneForm> = {}): ZoneForm => ({ ...newZoneForm(zones), ...overrides });

describe("adding a city to a zone", () => {
  it.each([
    ["a city mapped to another active zone, written another way", form(), "colombo 03", { message: "colombo 03 Is Already Mapped To Zone A." }],
    ["the same city twice, in another case and spacing", form({ cities: ["Colombo 03"] }), "  COLOMBO   3 ", { message: "This City / Town Is Already Added." }],
    ["a city of an inactive zone", form(), "Galle", { cities: ["Galle"] }],
    ["a mapped city to a zone that is itself inactive", form({ active: false }), "Colombo 03", { cities: ["Colombo 03"] }],
    ["a city of the zone being edited stays its own", { ...zoneToForm(zoneA) }, "Kollupitiya", { cities: ["Colombo 3", "Dehiwala", "Kollupitiya"] }],
    ["a blank entry", form(), "   ", { message: "City / Town Is Required." }],
    ["with the zone name emptied the whole zone is checked", form({ name: "" }), "Kandy", { message: "Zone Name Is Required." }],
  ])("%s", (_name, zoneForm, typed, expected) => {
    expect(addCity(zoneForm, typed, zones)).toEqual(expected);
  });

  it("takes a city left typed in the entry when the zone is saved", () => {
    expect(citiesToSave(form({ cities: ["Kandy"] }), " Matale ")).toEqual(["Kandy", "Matale"]);
    expect(citiesToSave(form({ cities: ["Kandy"] }), "  ")).toEqual(["Kandy"]);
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
