import { describe, expect, it } from "vitest";
import { outcomeOf } from "../values/outcome.fixture";
import { refusalOf } from "../values/failure";
import type { JsonRecord } from "../values/json";
import { checkPeopleCatalog, peopleCatalog, type PeopleState } from "../people/peopleCatalog";
import { checkRegistry, migrateRegistry } from "../catalogs/registry";
import { checkServiceCatalog, type Service } from "../catalogs/services";
import { buildEquipment } from "../catalogs/equipment";
import { buildServiceZone } from "../catalogs/serviceZones";
import { storedWorkspace } from "./storedWorkspace.fixture";
import { act } from "./workflow.fixture";
import { fixtureRequestForm } from "./workspace.fixture";
import { checkChangedWorkspaceState, forgetPassedState } from "./workspaceChangeCheck";
import { checkWorkspaceState } from "./workspaceCheck";
import type { WorkspaceState } from "../state/workspaceState";

type List = "orders" | "requests" | "maintenance" | "clients" | "sites" | "employees" | "equipment" | "serviceZones" | "products" | "services";

// A realistic workspace with a registry and a second work order, as the program stores it.
function storedState(): WorkspaceState {
  const state = storedWorkspace();
  const split = buildEquipment({ name: "Split AC" }, null, []);
  state.equipment = [split, buildEquipment({ name: "Ladder" }, null, [split])];
  state.serviceZones = [buildServiceZone({ name: "Colombo", cities: ["Colombo 3"] }, null, [])];
  act(state, "convert", { id: state.requests[1].id });
  return state;
}

const WORK_ORDER = "Open The Work Order And Choose Another To Correct It.";

// Each kind of value another tool may store in one record: the list, which
// record, how it is written, and what a save of that record alone says while
// it still holds the value (null where no screen saves that record alone)
// and the member that refusal names, which the record's editor shows.
const KINDS: Array<[kind: string, list: List, pick: (state: WorkspaceState) => JsonRecord, write: (record: JsonRecord) => JsonRecord, ownSave: string | null, member: string | null]> = [
  ["a number that is no number", "orders", (s) => s.orders[0], (order) => ({ ...order, labor: "abc" }), "Labor Hours Of WO-0001 Is Not A Valid Number. Open The Work Order And Save It To Correct It.", "labor"],
  ["a date that is no date", "orders", (s) => s.orders[0], (order) => ({ ...order, date: "10/03/2025", time: "09:00", duration: 60 }), "Visit Date Of WO-0001 Is Not A Valid Date. Open The Work Order And Save It To Correct It.", "date"],
  ["a time that is no time", "orders", (s) => s.orders[0], (order) => ({ ...order, date: "2025-03-10", time: "25:00", duration: 60 }), "Visit Time Of WO-0001 Is Not A Valid Time. Open The Work Order And Save It To Correct It.", "time"],
  ["a status that is no status", "equipment", (s) => s.equipment[0], (item) => ({ ...item, status: "Broken" }), "Invalid Equipment Status.", null],
  ["a zone status that is no boolean", "serviceZones", (s) => s.serviceZones[0], (zone) => ({ ...zone, active: "yes" }), "Invalid Zone Status.", null],
  ["a link to a removed employee", "maintenance", (s) => s.maintenance[0], (plan) => ({ ...plan, employeeId: "gone" }), "The Employee Of Quarterly Is No Longer Valid. Open The Maintenance Plan And Choose Another To Correct It.", "employeeId"],
  ["a link to a removed service", "requests", (s) => s.requests[1], (request) => ({ ...request, serviceId: "gone" }), "Invalid service snapshot.", "serviceId"],
  ["a link to a removed equipment", "orders", (s) => s.orders[0], (order) => ({ ...order, equipmentIds: ["gone"] }), "Invalid Request Equipment.", "equipmentIds"],
  ["a link to a removed technician", "orders", (s) => s.orders[0], (order) => ({ ...order, employeeId: "gone" }), `The Employee Of WO-0001 Is No Longer Valid. ${WORK_ORDER}`, "employeeId"],
  ["a link to a removed technician on a completed order", "orders", (s) => s.orders[0], (order) => ({ ...order, status: "Completed", employeeId: "gone" }), null, null],
  ["a link to a removed client on a work order", "orders", (s) => s.orders[0], (order) => ({ ...order, clientId: "gone" }), "passes", null],
  ["a link to a removed site on a work order", "orders", (s) => s.orders[0], (order) => ({ ...order, siteId: "gone" }), "passes", null],
  ["a link to a removed asset on a work order", "orders", (s) => s.orders[0], (order) => ({ ...order, assetId: "gone" }), "passes", null],
  ["a control character in a name", "equipment", (s) => s.equipment[1], (item) => ({ ...item, name: "Lad\u0007der" }), null, null],
  ["a link to a removed client", "sites", (s) => s.sites[0], (site) => ({ ...site, clientId: "gone" }), null, null],
  ["a record number that is no text", "orders", (s) => s.orders[0], (order) => ({ ...order, number: 7 }), "passes", null],
  ["a record number another record holds", "orders", (s) => s.orders[0], (order) => ({ ...order, number: "WO-0002" }), "passes", null],
  ["an employee number another employee holds", "employees", (s) => s.employees[1], (employee) => ({ ...employee, number: "EMP-0001" }), null, null],
  ["a client pass in lower case", "clients", (s) => s.clients[0], (client) => ({ ...client, passId: "QUORIN-abcdef12" }), "Invalid client pass", "passId"],
  ["an id that is missing", "maintenance", (s) => s.maintenance[0], ({ id: _id, ...plan }) => plan, null, null],
  ["a layout marker that is no marker", "products", (s) => s.products[0], (product) => ({ ...product, stockSchema: "1" }), null, null],
];

// What a step throws; nothing when it passes.
function failureOf(step: () => unknown): unknown {
  try {
    step();
  } catch (failure) {
    return failure;
  }
  return undefined;
}

function replaced(state: WorkspaceState, list: List, record: JsonRecord, by: JsonRecord): WorkspaceState {
  return { ...state, [list]: (state[list] as JsonRecord[]).map((candidate) => (candidate === record ? by : candidate)) };
}

// Both roads of the check, given the state a save started from.
function outcomes(state: WorkspaceState, stored: WorkspaceState): string[] {
  forgetPassedState();
  return [outcomeOf(() => checkWorkspaceState(state, undefined, stored)), outcomeOf(() => checkChangedWorkspaceState(state, stored))];
}

// A save of each road that leaves the odd record as it is, made on a copy of the state.
const ROADS: Array<[road: string, save: (state: WorkspaceState) => WorkspaceState]> = [
  ["request", (state) => {
    act(state, "request", fixtureRequestForm({ issue: "Compressor trips" }));
    return state;
  }],
  ["order", (state) => {
    act(state, "save", { collection: "orders", data: { id: state.orders[1].id, notes: "Bring a ladder" } });
    return state;
  }],
  ["settings", (state) => {
    act(state, "settings", { name: "Cool Air Lanka" });
    return state;
  }],
  ["catalog", (state) => {
    const services = (state.services as Service[]).map((service, index) => (index === 0 ? { ...service, active: false } : service));
    checkServiceCatalog(services, state.services as Service[]);
    const registry = migrateRegistry(state);
    const zones = [...registry.serviceZones, buildServiceZone({ name: "Kandy", cities: ["Kandy"] }, null, registry.serviceZones)];
    checkRegistry({ ...registry, serviceZones: zones }, registry, true);
    const next = { ...state, services, serviceZones: zones };
    checkChangedWorkspaceState(next, state);
    return next;
  }],
  ["people", (state) => {
    const stored = peopleCatalog(state as PeopleState);
    const employees = [...stored.employees, { id: "new", number: "EMP-0099", name: "Sunil", role: "Technician" }];
    checkPeopleCatalog({ ...stored, employees }, stored);
    const next = { ...state, employees };
    checkChangedWorkspaceState(next, state);
    return next;
  }],
];

describe.each(KINDS)("a record holding %s", (_kind, list, pick, write, ownSave, member) => {
  it.each(ROADS)("takes an unrelated %s save and leaves that record as stored", (_road, save) => {
    const clean = storedState();
    const stored = replaced(clean, list, pick(clean), write(pick(clean)));
    const odd = (stored[list] as JsonRecord[]).find((record) => !(clean[list] as JsonRecord[]).includes(record));
    forgetPassedState();
    const after = save({ ...stored });
    expect((after[list] as JsonRecord[]).filter((record) => !(clean[list] as JsonRecord[]).includes(record) && record === odd)).toEqual([odd]);
  });

  it.runIf(ownSave !== null)("refuses a save of that record naming it, unless the save leaves the odd value alone", () => {
    const clean = storedState();
    const stored = replaced(clean, list, pick(clean), write(pick(clean)));
    const odd = (stored[list] as JsonRecord[]).find((record) => !(clean[list] as JsonRecord[]).includes(record)) as JsonRecord;
    const changed = replaced(stored, list, odd, { ...odd, note: "Changed" });
    expect(outcomes(changed, stored)).toEqual([ownSave, ownSave]);
    if (ownSave !== "passes") expect(refusalOf(failureOf(() => checkChangedWorkspaceState(changed, stored))).fields).toEqual(member === null ? [] : [member]);
  });
});

describe("a roles list holding a number", () => {
  it.each(ROADS)("takes an unrelated %s save and leaves the roles as stored", (_road, save) => {
    const roles = [...(storedState().roles as string[]), 1];
    const stored = { ...storedState(), roles } as unknown as WorkspaceState;
    forgetPassedState();
    expect(save({ ...stored }).roles).toBe(roles);
  });
});

describe("a save that takes away what a work order names", () => {
  // The lists an order's client, site and asset lie in, each without the one the order names.
  it.each<[string, "clients" | "sites" | "assets", "clientId" | "siteId" | "assetId", string]>([
    ["its client", "clients", "clientId", "Choose a valid client"],
    ["its site", "sites", "siteId", "Choose a valid site"],
    ["its asset", "assets", "assetId", "Choose a valid asset"],
  ])("is refused when it removes %s", (_name, list, member, refusal) => {
    const stored = storedState();
    stored.assets = [{ id: "asset-old", siteId: String(stored.orders[0].siteId), name: "Old AC" }];
    stored.orders[0] = { ...stored.orders[0], assetId: "asset-old" };
    const named = stored.orders[0][member];
    const next = { ...stored, [list]: (stored[list] as JsonRecord[]).filter((record) => record.id !== named) };
    forgetPassedState();
    expect(outcomes(next, stored)).toEqual([refusal, refusal]);
  });
});
