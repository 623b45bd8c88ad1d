import { describe, expect, it } from "vitest";
import { stateWithCatalog, stateWithCatalogValue } from "./catalogMerge";
import type { JsonRecord } from "../values/json";
import type { WorkspaceState } from "../state/workspaceState";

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

  it("keeps the held records that the stored catalog holds unchanged", () => {
    const clients = [{ id: "c1", name: "Asha", tags: ["a"] }, { id: "c2", name: "Ruwan" }, { id: "c3", name: "Dilan" }];
    const held = { ...state, clients, employees: [{ id: "e1" }], settings: { name: "Cool Air" } } as unknown as WorkspaceState;
    const text = JSON.stringify({
      clients: [{ id: "c3", name: "Dilan" }, { tags: ["a"], name: "Asha", id: "c1" }, { id: "c2", name: "Ruwan Perera" }, { id: "c4", name: "New" }],
      employees: [{ id: "e1" }],
      sites: [{ id: "s1" }],
    });
    const merged = stateWithCatalog(held, "save_people_catalog", text) as unknown as Record<string, unknown[]>;
    expect(merged.clients[0]).toBe(clients[2]);
    expect(merged.clients[1]).toBe(clients[0]);
    expect(merged.clients[2]).toEqual({ id: "c2", name: "Ruwan Perera" });
    expect(merged.clients[3]).toEqual({ id: "c4", name: "New" });
    expect(merged.employees).toBe((held as unknown as Record<string, unknown>).employees);
    expect(merged.sites).toEqual([{ id: "s1" }]);
    const services = [{ id: "v1", rates: [1, 2] }];
    const saved = stateWithCatalog({ ...state, services } as unknown as WorkspaceState, "save_service_catalog", '[{"rates":[1,2],"id":"v1"}]');
    expect(saved?.services).toBe(services);
    // A null stored where the state held nothing is the null, not nothing.
    expect(stateWithCatalog(state, "save_people_catalog", '{"roleSequence":null}')).toHaveProperty("roleSequence", null);
  });

  it("leaves the given state as it was", () => {
    const before = JSON.stringify(state);
    stateWithCatalog(state, "save_people_catalog", '{"clients":[]}');
    expect(JSON.stringify(state)).toBe(before);
  });
});

describe("stateWithCatalogValue", () => {
  const clients = [{ id: "c1", name: "Asha", note: undefined }, { id: "c2", name: "Ruwan" }];
  const products = [{ id: "p1", cost: Number.NaN }];
  const held = { ...state, clients, products, services: [{ id: "v1", price: 1 }] } as unknown as WorkspaceState;
  const heldRecords = new Set<unknown>([...clients, ...products, ...(held.services as unknown[])]);
  const sentRecords = (catalog: unknown) =>
    new Set<unknown>((Array.isArray(catalog) ? [catalog] : Object.values(catalog as JsonRecord)).flatMap((list) => (Array.isArray(list) ? list : [])));

  // Catalogs as the screens send them, beside values JSON leaves out or writes otherwise.
  it.each<[string, string, unknown]>([
    ["people kept, changed, added and reordered", "save_people_catalog",
      { clients: [clients[1], { ...clients[0] }, { id: "c3", name: "New", note: undefined }], employees: [] }],
    ["people with members JSON leaves out", "save_people_catalog", { clients: undefined, roles: ["r", undefined], roleSequence: () => 1 }],
    ["services with numbers JSON writes otherwise", "save_service_catalog", [{ id: "v1", price: -0 }, { id: "v2", price: Number.POSITIVE_INFINITY }, undefined]],
    ["products kept by id at another place", "save_product_catalog", [{ id: "p0" }, products[0]]],
    ["products with the held one copied", "save_product_catalog", [{ ...products[0] }]],
    ["a registry held as it was", "save_registry", { equipment: [1], serviceZones: [2] }],
    ["a registry that is no object", "save_registry", []],
    ["services JSON writes no text of", "save_service_catalog", undefined],
  ])("%s makes the state its text makes", (_name, command, catalog) => {
    const text = JSON.stringify(catalog);
    const fromText = stateWithCatalog(held, command, text) as JsonRecord | undefined;
    const fromValue = stateWithCatalogValue(held, command, catalog) as JsonRecord | undefined;
    expect(fromValue).toStrictEqual(fromText);
    for (const [member, value] of Object.entries(fromValue ?? {})) {
      expect(value === (held as unknown as JsonRecord)[member]).toBe(fromText?.[member] === (held as unknown as JsonRecord)[member]);
      if (!Array.isArray(value)) continue;
      // The held records are kept as the text keeps them; every other record is a copy.
      value.forEach((element, i) => {
        if (element === null || typeof element !== "object") return;
        expect(element === (fromText?.[member] as unknown[])[i]).toBe(heldRecords.has(element));
        if (!heldRecords.has(element)) expect(sentRecords(catalog).has(element)).toBe(false);
      });
    }
  });
});
