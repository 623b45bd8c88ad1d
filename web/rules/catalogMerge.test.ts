import { describe, expect, it } from "vitest";
import { stateWithCatalog } from "./catalogMerge";
import type { WorkspaceState } from "./workspaceState";

const state = {
  clients: [{ id: "c1", z: 1 }],
  employees: [],
  equipment: [1],
  roles: ["r"],
  serviceZones: [2],
  services: [],
  settings: { name: "Cool Air", phone: "011" },
} as unknown as WorkspaceState;

describe("stateWithCatalog", () => {
  it.each<[string, string, string, unknown]>([
    ["services, whatever their type", "save_service_catalog", "5", { ...state, services: 5 }],
    ["products added", "save_product_catalog", '[{"id":"p"}]', { ...state, products: [{ id: "p" }] }],
    ["an empty registry", "save_registry", "{}", state],
    ["a registry member set to null, others ignored", "save_registry", '{"serviceZones":null,"ignored":1}', { ...state, serviceZones: null }],
    ["people: clients only", "save_people_catalog", '{"clients":[]}', { ...state, clients: [] }],
    ["people: members the state lacked", "save_people_catalog", '{"sites":[{"id":"s1"}],"roleSequence":4}', { ...state, sites: [{ id: "s1" }], roleSequence: 4 }],
  ])("%s", (_name, command, catalog, expected) => {
    expect(stateWithCatalog(state, command, catalog)).toStrictEqual(expected);
  });

  it.each([
    ["a registry that is no object", "save_registry", "[]"],
    ["people that are no object", "save_people_catalog", "null"],
    ["a catalog that is no JSON", "save_service_catalog", "[1,"],
    ["a catalog that is no text", "save_service_catalog", 5],
    ["another command", "save_json_file", "{}"],
  ])("none for %s", (_name, command, catalog) => {
    expect(stateWithCatalog(state, command, catalog)).toBeUndefined();
  });

  it("leaves the given state as it was", () => {
    const before = JSON.stringify(state);
    stateWithCatalog(state, "save_people_catalog", '{"clients":[]}');
    expect(JSON.stringify(state)).toBe(before);
  });
});
