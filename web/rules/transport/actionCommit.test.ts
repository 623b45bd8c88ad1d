import { afterEach, describe, expect, it } from "vitest";
import { freshResultRecord } from "./actionCommit";
import { apiRequest } from "./apiRequest";
import { WORKSPACE_CHANGED } from "../values/failure";
import { rejectWith } from "./bridge.fixture";
import type { ActionResponse } from "./commitChanges";
import { bodyOf, paths, readInView, removeBridgeDouble, role, stored, withBridge } from "./installedBridge.fixture";
import { latestWorkspace } from "./latestWorkspace";
import { commitAssignedZones } from "./zonesCommit";
import type { JsonRecord } from "../values/json";
import { workOrderForm } from "../orders/orderSave";
import { requestToForm } from "../requests/requestForm";
import { fixtureRequestForm, fixtureWorkspace, richWorkspace } from "../workspace/workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";

afterEach(removeBridgeDouble);

describe("actions", () => {
  it("read the stored workspace once, then send only what changed with the revision they started from", async () => {
    const state = fixtureWorkspace();
    state.serviceZones = [{ id: "zone", number: "ZON-0001", name: "Zone A", cities: ["Galle"], active: true }];
    const double = withBridge(state);
    const request = await apiRequest<{ result: JsonRecord }>("action", { action: "request", payload: fixtureRequestForm() });
    const answer = await apiRequest<{ workspace: JsonRecord; result: JsonRecord }>("/action", { action: "convert", payload: { id: request.result.id } });
    expect(paths(double)).toEqual(["workspace", "db/commit-changes", "db/commit-changes"]);
    expect(answer.result).toMatchObject({ requestId: request.result.id, status: "Unscheduled", zoneId: "zone", zoneName: "Zone A" });
    expect(stored(double).orders).toEqual([answer.result]);
    expect(bodyOf(double, 1)).toMatchObject({ revision: 1, view: "view-1" });
    expect(bodyOf(double, 2)).toMatchObject({ revision: 2, view: "view-1", result: { id: answer.result.id }, changes: { lists: { orders: [{ put: [{ id: answer.result.id }] }] } } });
    expect(Object.keys((bodyOf(double, 2).changes as { lists: JsonRecord }).lists).sort()).toEqual(["orders", "products", "requests"]);
  });

  it("writes the owner's display name into audit entries", async () => {
    const double = withBridge();
    const request = await apiRequest<{ result: JsonRecord }>("action", { action: "request", payload: fixtureRequestForm() });
    await apiRequest("action", { action: "convert", payload: { id: request.result.id } });
    expect(stored(double).orders[0].audit).toEqual([expect.objectContaining({ by: "Owner Name", status: "Unscheduled" })]);
  });

  it.each<[string, () => Promise<unknown>]>([
    ["a role", () => role("Lead")],
    ["a settings change", () => apiRequest("action", { action: "settings", payload: { currency: "USD" } })],
    ["a new request", () => apiRequest("action", { action: "request", payload: fixtureRequestForm() })],
    ["a new client", () => apiRequest("action", { action: "save", payload: { collection: "clients", data: { name: "Saman", phone: "+94771234567", city: "Galle", addressLine1: "1 Sea Rd" } } })],
    ["a zone, which zones other records", () => apiRequest("action", { action: "save", payload: { collection: "serviceZones", data: { name: "Hill", cities: ["Kandy"] } } })],
    ["an intake", () => apiRequest("action", { action: "intake", payload: { collection: "requests", data: { newClient: "Walk-in", contact: "walk@example.lk", newSite: "2 Hill St", issue: "Leak" } } })],
    ["a preference", () => apiRequest("preferences", { zoom: 120 })],
    ["the zone assignment", async () => ({ workspace: await commitAssignedZones() })],
  ])("%s answers what the full road answers: the workspace as now stored, and the committed result", async (_name, run) => {
    const state = fixtureWorkspace();
    state.serviceZones = [{ id: "hill", number: "ZON-0001", name: "Hill Country", cities: ["galle"], active: true }];
    const double = withBridge(state);
    await role("Warm-up");
    const answer = (await run()) as ActionResponse;
    expect(answer.workspace).toStrictEqual(await readInView(double, 1));
    if ("result" in answer) expect(answer.result).toStrictEqual(bodyOf(double, 2).result ?? null);
  });

  it.each([
    ["a failing rule", { action: "invoice", payload: { id: "nope" } }, "Work Order Not Found."],
    ["an unknown action", { action: "delete", payload: {} }, "Unknown operation"],
    ["a catalog that drops a stored service", { action: "role", payload: { name: "Lead" }, serviceCatalog: [] }, "Existing Services Cannot Be Removed."],
  ])("%s commits nothing, and the next action starts from the same held workspace", async (_name, body, message) => {
    const double = withBridge();
    const before = double.storedText();
    await expect(apiRequest("action", body)).rejects.toThrow(message);
    expect(paths(double)).toEqual(["workspace"]);
    expect(double.storedText()).toBe(before);
    await role("Lead");
    expect(paths(double)).toEqual(["workspace", "db/commit-changes"]);
    expect(stored(double).roles).toContain("Lead");
  });

  it("merges the sent service catalog before applying the action", async () => {
    const state = fixtureWorkspace();
    const double = withBridge(state);
    const catalog = state.services.map((service) => ({ ...service, defaultInstructions: "Check filters", description: "Check filters" }));
    await apiRequest("action", { action: "role", payload: { name: "Lead" }, serviceCatalog: catalog });
    expect(stored(double).services[0].defaultInstructions).toBe("Check filters");
  });

  it("sends no services when the sent catalog holds the held services' data in records of its own", async () => {
    const double = withBridge();
    await role("Warm-up");
    const held = (await latestWorkspace()).state.services as JsonRecord[];
    const catalog = held.map((service) => Object.fromEntries(Object.entries(structuredClone(service)).reverse()));
    await apiRequest("action", { action: "role", payload: { name: "Lead" }, serviceCatalog: catalog });
    expect(bodyOf(double, 2).changes).toEqual({ lists: { roles: expect.anything() } });
  });

  it("a refused commit reaches the caller with its message and leaves the held workspace as it was", async () => {
    const double = withBridge();
    double.answers["db/commit-changes"] = rejectWith("Invalid workspace state");
    await expect(role("Lead")).rejects.toThrow("Invalid workspace state");
    delete double.answers["db/commit-changes"];
    const answer = await role("Helper");
    expect(paths(double)).toEqual(["workspace", "db/commit-changes", "db/commit-changes"]);
    expect(bodyOf(double, 2).revision).toBe(1);
    expect((answer.workspace.state as WorkspaceState).roles).toEqual(["Owner", "Technician", "Dispatcher", "Helper"]);
    expect(stored(double).roles).toEqual(["Owner", "Technician", "Dispatcher", "Helper"]);
  });
});
describe("an action that sends a whole record or section, built on what another writer has changed since", () => {
  // The screen opened its form on the workspace stored at revision 1.
  type Edit = (state: WorkspaceState) => { payload: JsonRecord; origin: JsonRecord };
  type Theirs = (state: WorkspaceState) => WorkspaceState;
  const settingsEdit = (fields: JsonRecord): Edit => (state) => ({ payload: { ...state.settings, ...fields }, origin: state.settings });
  const orderEdit = (fields: JsonRecord): Edit => (state) => {
    const form = workOrderForm(state.orders[0]);
    return { payload: { collection: "orders", data: { ...form, ...fields } }, origin: { collection: "orders", data: form } };
  };
  const requestEdit = (fields: JsonRecord): Edit => (state) => {
    const form = requestToForm(state, state.requests[1]);
    return { payload: { ...form, ...fields }, origin: form };
  };
  const theirSettings = (fields: JsonRecord): Theirs => (state) => ({ ...state, settings: { ...state.settings, ...fields } });
  const theirRecord = (list: "orders" | "requests", index: number, fields: JsonRecord): Theirs => (state) =>
    ({ ...state, [list]: state[list].map((record, i) => (i === index ? { ...record, ...fields } : record)) });
  const CASES: [string, string, Edit, Theirs, (state: WorkspaceState) => unknown, unknown][] = [
    ["settings: the owner's website and the other writer's phone", "settings",
      settingsEdit({ website: "https://coolair.lk" }), theirSettings({ phone: "+94112345678" }),
      (state) => [state.settings.website, state.settings.phone], ["https://coolair.lk", "+94112345678"]],
    ["a work order: the owner's notes and the other writer's findings", "save",
      orderEdit({ notes: "Bring the ladder" }), theirRecord("orders", 0, { findings: "Gas low" }),
      (state) => [state.orders[0].notes, state.orders[0].findings], ["Bring the ladder", "Gas low"]],
    ["a request: the owner's issue and the other writer's notes", "request",
      requestEdit({ issue: "Leak in the indoor unit", employeeId: "emp" }), theirRecord("requests", 1, { notes: "Gate code 4" }),
      (state) => [state.requests[1].issue, state.requests[1].notes], ["Leak in the indoor unit", "Gate code 4"]],
  ];

  it.each(CASES)("keeps both edits of different fields: %s", async (_name, action, edit, theirs, shown, expected) => {
    const double = withBridge(richWorkspace());
    const { payload, origin } = edit(stored(double));
    double.storeElsewhere(theirs(stored(double)));
    await apiRequest("action", { action, payload, origin });
    expect(shown(stored(double))).toEqual(expected);
  });

  const SAME_FIELD: [string, string, Edit, Theirs][] = [
    ["settings", "settings", settingsEdit({ phone: "+94770000000" }), theirSettings({ phone: "+94112345678" })],
    ["a work order", "save", orderEdit({ notes: "Bring the ladder" }), theirRecord("orders", 0, { notes: "Call first" })],
    ["a request", "request", requestEdit({ issue: "Leak in the indoor unit" }), theirRecord("requests", 1, { issue: "Water on the floor" })],
  ];

  it.each(SAME_FIELD)("refuses as stale, and stores nothing, an edit of a field the other writer changed: %s", async (_name, action, edit, theirs) => {
    const double = withBridge(richWorkspace());
    const { payload, origin } = edit(stored(double));
    double.storeElsewhere(theirs(stored(double)));
    const before = double.storedText();
    await expect(apiRequest("action", { action, payload, origin })).rejects.toThrow(WORKSPACE_CHANGED);
    expect(paths(double)).toEqual(["workspace", "workspace"]);
    expect(double.storedText()).toBe(before);
  });

  it("checks the texts of the payload, not those of the form as it was opened", async () => {
    const state = richWorkspace();
    state.settings.name = "x".repeat(181);
    const double = withBridge(state);
    const origin = stored(double).settings;
    await apiRequest("action", { action: "settings", payload: { ...origin, name: "Cool Air" }, origin });
    expect(stored(double).settings.name).toBe("Cool Air");
  });
});
describe("freshResultRecord", () => {
  const state = { clients: [{ id: "x", name: "a client" }], orders: [{ id: "x", status: "Scheduled", zoneName: "Zone A" }] };
  it.each([
    ["the record of the action's collection", { id: "x" }, "orders", state.orders[0]],
    ["the other collection when that is the action's", { id: "x" }, "clients", state.clients[0]],
    ["the result when nothing matches", { id: "y" }, "orders", { id: "y" }],
    ["the result when it has no id", { name: "Lead" }, "orders", { name: "Lead" }],
    ["the result when the action has no collection", { id: "x" }, undefined, { id: "x" }],
    ["a text result unchanged", "Lead", undefined, "Lead"],
  ])("%s", (_name, result, collection, expected) => {
    expect(freshResultRecord(result, state, collection)).toEqual(expected);
  });

  // The rules left the result at its place among records before zoning; the
  // committed list holds the zoned records at the same places.
  const result = { id: "x", status: "Scheduled" };
  const zoned = { ...result, zoneName: "Zone A" };
  const other = { id: "w", status: "Done" };
  it.each<[string, JsonRecord, unknown]>([
    ["the zoned record at the result's place", { orders: [other, result] }, zoned],
    ["the record of its id when the result was not placed", { orders: [other] }, zoned],
    ["the record of its id when its place holds another", { orders: [result, other] }, zoned],
    ["the record of its id when the list before is none", {}, zoned],
  ])("%s", (_name, placed, expected) => {
    expect(freshResultRecord(result, { orders: [other, zoned] }, "orders", placed)).toBe(expected);
  });
});
