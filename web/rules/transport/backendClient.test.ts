import { afterEach, describe, expect, it } from "vitest";
import {
  BACKUP_TOO_LARGE,
  type ActionResponse,
  DESKTOP_ACTION_FAILED,
  WORKSPACE_CHANGED,
  apiRequest,
  backupFileText,
  commitAssignedZones,
  downloadJson,
  freshResultRecord,
  invokeCommand,
  latestWorkspace,
  saveCatalogCommand,
  toError,
} from "./backendClient";
import { bridgeDouble, installBridge, rejectWith, type BridgeDouble } from "./bridge.fixture";
import { stateWithCatalog } from "../catalogs/catalogMerge";
import type { JsonRecord } from "../values/json";
import { migrateProducts, type Product } from "../catalogs/products";
import { workOrderForm } from "../orders/orderSave";
import { requestToForm } from "../requests/requestForm";
import { fixtureRequestForm, fixtureWorkspace, richWorkspace } from "../workspace/workspace.fixture";
import type { WorkspaceState } from "../workspace/workspaceState";

let removeBridge: () => void = () => undefined;
afterEach(() => removeBridge());

function withBridge(state: WorkspaceState = fixtureWorkspace()): BridgeDouble {
  const double = bridgeDouble(state);
  removeBridge = installBridge(double);
  return double;
}

const paths = (double: BridgeDouble) => double.calls.map((call) => (call.command === "api_call" ? call.args.path : call.command));
const stored = (double: BridgeDouble) => JSON.parse(double.storedText()) as WorkspaceState;

describe("toError", () => {
  const error = new Error("kept");
  it.each([
    ["an error", error, "kept"],
    ["a text, trimmed", "  Database lock poisoned  ", "Database lock poisoned"],
    ["an object's message", { message: "Please sign in" }, "Please sign in"],
    ["a text of spaces", "   ", DESKTOP_ACTION_FAILED],
    ["nothing", null, DESKTOP_ACTION_FAILED],
    ["an object without a text message", { message: 3 }, DESKTOP_ACTION_FAILED],
  ])("%s", (_name, rejection, message) => {
    expect(toError(rejection).message).toBe(message);
  });

  it("returns an error value unchanged", () => {
    expect(toError(error)).toBe(error);
  });
});

describe("invokeCommand", () => {
  it("gives the command's answer and passes its arguments", async () => {
    const double = withBridge();
    double.answers.window_toggle_maximize = true;
    await expect(invokeCommand("window_toggle_maximize", {})).resolves.toBe(true);
    expect(double.calls).toEqual([{ command: "window_toggle_maximize", args: {} }]);
  });

  it("turns a rejection into an error with the command's text", async () => {
    const double = withBridge();
    double.answers.save_registry = rejectWith("Invalid Catalog");
    await expect(invokeCommand("save_registry", { businessId: "x", catalog: "{}" })).rejects.toThrow("Invalid Catalog");
  });

  it("fails with the default message outside the desktop shell", async () => {
    removeBridge = installBridge(undefined);
    await expect(invokeCommand("window_close")).rejects.toThrow(DESKTOP_ACTION_FAILED);
  });
});

describe("apiRequest paths", () => {
  it.each([
    ["/backups/status", "backups/status"],
    ["//workspace", "workspace"],
    ["pass?id=cl", "pass?id=cl"],
  ])("%s reaches %s with a null body", async (path, route) => {
    const double = withBridge();
    double.answers[route] = { ok: true };
    await expect(apiRequest(path)).resolves.toEqual({ ok: true });
    expect(double.calls).toEqual([{ command: "api_call", args: { path: route, body: null } }]);
  });

  it("sends other bodies unchanged and surfaces the route's message", async () => {
    const double = withBridge();
    double.answers["request-draft"] = rejectWith("Invalid request draft state");
    await expect(apiRequest("request-draft", { dirty: "yes" })).rejects.toThrow("Invalid request draft state");
    expect(double.calls[0].args).toEqual({ path: "request-draft", body: { dirty: "yes" } });
  });

  it("refuses a body with an unacceptable text before anything is sent", async () => {
    const double = withBridge();
    await expect(apiRequest("/action", { action: "role", payload: { name: "x".repeat(181) } })).rejects.toThrow(
      "Name Must Be 180 Characters Or Fewer.",
    );
    expect(double.calls).toEqual([]);
  });
});

const read = (double: BridgeDouble) => double.invoke("api_call", { path: "workspace" }) as Promise<JsonRecord>;
// The stored workspace as a read gives it, in the view a read at the given
// revision was handed: every save made from that view keeps it.
const readInView = async (double: BridgeDouble, revision: number) => ({ ...(await read(double)), view: `view-${revision}` });
const bodyOf = (double: BridgeDouble, index: number) => double.calls[index].args.body as JsonRecord;
const role = (name: string) => apiRequest<ActionResponse>("action", { action: "role", payload: { name } });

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

describe("a workspace stored meanwhile by another writer", () => {
  it("refuses the changes once; the action reads the stored workspace and runs again on it", async () => {
    const double = withBridge();
    await role("Lead");
    double.storeElsewhere({ ...stored(double), roles: [...stored(double).roles, "Driver"] });
    const answer = await role("Helper");
    expect(paths(double)).toEqual(["workspace", "db/commit-changes", "db/commit-changes", "workspace", "db/commit-changes"]);
    expect(stored(double).roles).toEqual(["Owner", "Technician", "Dispatcher", "Lead", "Driver", "Helper"]);
    expect(answer.workspace).toStrictEqual(await readInView(double, 3));
  });

  it("shows the message when the second try is refused as well", async () => {
    const double = withBridge();
    double.answers["db/commit-changes"] = rejectWith(WORKSPACE_CHANGED, "stale");
    await expect(role("Lead")).rejects.toThrow(WORKSPACE_CHANGED);
    expect(paths(double)).toEqual(["workspace", "db/commit-changes", "workspace", "db/commit-changes"]);
  });

  const READS_AGAIN = ["workspace", "db/commit-changes"];

  it.each<[string, (double: BridgeDouble) => Promise<unknown>, string[]]>([
    ["a catalog save", () => invokeCommand("save_service_catalog", { businessId: "biz", catalog: JSON.stringify(fixtureWorkspace().services) }), ["db/commit-changes"]],
    ["a catalog save after another writer", (double) => {
      double.storeElsewhere(stored(double));
      return invokeCommand("save_registry", { businessId: "biz", catalog: "{}" });
    }, ["db/commit-changes", "workspace", "db/commit-changes"]],
    ["a failed catalog save", (double) => {
      double.answers.save_registry = rejectWith("Invalid Catalog");
      return invokeCommand("save_registry", { businessId: "biz", catalog: "{}" }).catch(() => undefined);
    }, READS_AGAIN],
    ["a stored report, whose answer carries no revision", (double) => {
      double.answers.report = { workspace: { id: "biz", state: {} } };
      return apiRequest("report", { id: "order", pages: [] });
    }, READS_AGAIN],
    ["a sign-out", (double) => {
      double.answers.logout = { ok: true };
      return apiRequest("logout", {});
    }, READS_AGAIN],
    ["a whole-state commit, whose answer carries the workspace", (double) => apiRequest("db/commit-state", { state: stored(double) }), ["db/commit-changes"]],
    ["a restore, whose answer carries the workspace", () => apiRequest("restore", { format: "quorin-kvt", version: 1, state: fixtureWorkspace() }), ["db/commit-changes"]],
  ])("after %s, the next action starts from what the answer gave", async (_name, write, next) => {
    const double = withBridge();
    await role("Lead");
    await write(double);
    const sent = double.calls.length;
    await role("Helper");
    expect(paths(double).slice(sent)).toEqual(next);
    expect(stored(double).roles).toContain("Helper");
  });

  it("the latest workspace is the held one while the client holds one, and read otherwise", async () => {
    const double = withBridge();
    await role("Lead");
    await invokeCommand("save_service_catalog", { businessId: "biz", catalog: "[]" });
    const sent = double.calls.length;
    const held = await latestWorkspace();
    expect(paths(double).slice(sent)).toEqual([]);
    expect(held).toStrictEqual(await readInView(double, 1));
    double.answers.save_registry = rejectWith("Invalid Catalog");
    await invokeCommand("save_registry", { businessId: "biz", catalog: "{}" }).catch(() => undefined);
    const before = double.calls.length;
    await latestWorkspace();
    expect(paths(double).slice(before)).toEqual(["workspace"]);
  });

  it.each([
    ["at once", false],
    ["once the client has checked the saved state ahead", true],
  ])("an action after a catalog holding a repeated id is taken, the catalog left as stored, %s", async (_name, waits) => {
    const double = withBridge();
    await role("Lead");
    const services = fixtureWorkspace().services.map((service, index, all) => (index === 1 ? { ...service, id: all[0].id } : service));
    await invokeCommand("save_service_catalog", { businessId: "biz", catalog: JSON.stringify(services) });
    if (waits) await new Promise((resolve) => setTimeout(resolve, 0));
    await apiRequest("action", { action: "request", payload: fixtureRequestForm() });
    expect(stored(double).requests).toHaveLength(fixtureWorkspace().requests.length + 1);
    expect(stored(double).services).toEqual(services);
  });

  it("a sign-in answer is held as the workspace the next action starts from", async () => {
    const double = withBridge();
    double.answers.login = await read(double);
    await apiRequest("login", { email: "hello@coolair.lk", password: "secret" });
    await role("Lead");
    expect(paths(double)).toEqual(["workspace", "login", "db/commit-changes"]);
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

describe("saveCatalogCommand", () => {
  const client = { id: "c2", number: "CLT-0002", name: "Ruwan Silva", city: "Galle" };
  const people = (state: WorkspaceState) => ({ clients: [...state.clients, client], roleSequence: 4 });
  const sends = (double: BridgeDouble, from: number) =>
    double.calls.slice(from).map((call) => (call.command === "api_call" ? call.args.path : `${call.command} at ${String(call.args.revision)}`));

  it.each<[string, (double: BridgeDouble) => Promise<unknown>, string[]]>([
    ["with the workspace held, only the changes go, at its revision", () => role("Lead"), ["save_people_catalog at 2"]],
    ["with nothing held, the workspace is read first", async () => undefined, ["workspace", "save_people_catalog at 1"]],
    ["once another writer has stored, the changes go again to the workspace read after the refusal", async (double) => {
      await role("Lead");
      double.storeElsewhere(stored(double));
    }, ["save_people_catalog at 2", "workspace", "save_people_catalog at 3"]],
  ])("%s", async (_name, before, sent) => {
    const double = withBridge();
    await before(double);
    const storedBefore = double.storedText();
    const catalog = people(JSON.parse(storedBefore) as WorkspaceState);
    const from = double.calls.length;
    await expect(saveCatalogCommand("save_people_catalog", "biz", catalog)).resolves.toBeNull();
    expect(sends(double, from)).toEqual(sent);
    expect(double.calls.at(-1)?.args.changes).toEqual({ lists: { clients: [[0, 1], { put: [client] }] }, set: { roleSequence: 4 } });
    // Stored exactly as the catalog's text stores it, and held so.
    expect(stored(double)).toStrictEqual(stateWithCatalog(JSON.parse(storedBefore) as WorkspaceState, "save_people_catalog", JSON.stringify(catalog)));
    const after = double.calls.length;
    await role("Helper");
    expect(paths(double).slice(after)).toEqual(["db/commit-changes"]);
    expect(stored(double).clients.map((record) => record.id)).toEqual(["cl", "c2"]);
  });

  // The screen built its catalog on the workspace it read at revision 1; another writer stored after it.
  const origin = (double: BridgeDouble) => ({ revision: 1, view: "the screen's", state: stored(double) });
  const theirClient = { id: "c-theirs", number: "CLT-0002", name: "Kasun", city: "Galle" };

  it.each<[string, (state: WorkspaceState) => WorkspaceState, string, (state: WorkspaceState) => unknown, (state: WorkspaceState) => unknown, unknown]>([
    ["a client another writer added stays beside the one the screen added",
      (state) => ({ ...state, clients: [...state.clients, theirClient] }),
      "save_people_catalog", (state) => ({ clients: [...state.clients, { ...client, number: "CLT-0003" }] }),
      (state) => state.clients.map((record) => record.id), ["cl", "c2", "c-theirs"]],
    ["a stock another writer set stays beside a rename of another product",
      (state) => ({ ...state, products: state.products.map((product) => (product.id === "gas" ? { ...product, availableStockMillis: 1_000_000 } : product)) }),
      "save_product_catalog", (state) => state.products.map((product) => (product.id === "inv" ? { ...product, name: "Inverter Kit" } : product)),
      (state) => state.products.map((product) => [product.name, product.availableStockMillis]), [["Refrigerant", 1_000_000], ["Inverter Kit", null]]],
  ])("%s", async (_name, theirs, command, catalogOf, shown, expected) => {
    const double = withBridge({ ...fixtureWorkspace(), products: migrateProducts(fixtureWorkspace().products as Product[]) });
    const base = origin(double);
    double.storeElsewhere(theirs(base.state));
    const from = double.calls.length;
    await saveCatalogCommand(command, "biz", catalogOf(base.state), base);
    expect(sends(double, from)).toEqual(["workspace", `${command} at 2`]);
    expect(shown(stored(double))).toEqual(expected);
  });

  // An earlier copy of the store put back, and another writer counted on
  // from it to the revision of the screen's view, with a state of its own: a
  // view of the same revision, read later, is not the screen's.
  it("carries a catalog built in an earlier view of the revision now stored onto what the other writer stored", async () => {
    const double = withBridge();
    const screens = { ...origin(double), revision: 2 };
    double.storeElsewhere({ ...screens.state, clients: [...screens.state.clients, theirClient] });
    await saveCatalogCommand("save_people_catalog", "biz", { clients: [...screens.state.clients, { ...client, number: "CLT-0003" }] }, screens);
    expect(sends(double, 0)).toEqual(["workspace", "save_people_catalog at 2"]);
    expect(stored(double).clients.map((record) => record.id)).toEqual(["cl", "c2", "c-theirs"]);
  });

  it("refuses as stale, and stores nothing, an edit of a record another writer changed meanwhile", async () => {
    const double = withBridge();
    const base = origin(double);
    const renamed = (name: string) => base.state.clients.map((record) => ({ ...record, name }));
    double.storeElsewhere({ ...base.state, clients: renamed("Nimal Fernando") });
    const storedBefore = double.storedText();
    const from = double.calls.length;
    await expect(saveCatalogCommand("save_people_catalog", "biz", { clients: renamed("Nimal Silva") }, base)).rejects.toThrow(WORKSPACE_CHANGED);
    expect(sends(double, from)).toEqual(["workspace"]);
    expect(double.storedText()).toBe(storedBefore);
  });

  it("sends once more only: a second stale refusal is shown", async () => {
    const double = withBridge();
    double.answers.save_people_catalog = rejectWith(WORKSPACE_CHANGED, "stale");
    const from = double.calls.length;
    await expect(saveCatalogCommand("save_people_catalog", "biz", people(stored(double)))).rejects.toThrow(WORKSPACE_CHANGED);
    expect(sends(double, from)).toEqual(["workspace", "save_people_catalog at 1", "workspace", "save_people_catalog at 1"]);
  });

  it("passes any other refusal on and holds nothing", async () => {
    const double = withBridge();
    await role("Lead");
    double.answers.save_people_catalog = rejectWith("Please sign in with this device's owner account.");
    const storedBefore = double.storedText();
    await expect(saveCatalogCommand("save_people_catalog", "biz", people(stored(double)))).rejects.toThrow("Please sign in with this device's owner account.");
    expect(double.storedText()).toBe(storedBefore);
    const after = double.calls.length;
    await latestWorkspace();
    expect(paths(double).slice(after)).toEqual(["workspace"]);
  });
});

describe("one queue for every write", () => {
  it("two actions started together both land, each on the state the other committed", async () => {
    const double = withBridge();
    await Promise.all([role("Lead"), role("Helper")]);
    expect(stored(double).roles).toEqual(["Owner", "Technician", "Dispatcher", "Lead", "Helper"]);
    expect(paths(double)).toEqual(["workspace", "db/commit-changes", "db/commit-changes"]);
  });

  it("preferences, restores and catalog saves wait for the write before them, and a failure does not hold up the next", async () => {
    const double = withBridge();
    const backup = { format: "quorin-kvt", version: 1, state: fixtureWorkspace() };
    const writes = [
      apiRequest("action", { action: "invoice", payload: { id: "nope" } }).catch(() => "failed"),
      apiRequest("preferences", { zoom: 120 }),
      invokeCommand("save_registry", { businessId: "biz", catalog: "{}" }),
      apiRequest("restore", backup),
      role("Lead"),
    ];
    await Promise.all(writes);
    expect(paths(double)).toEqual(["workspace", "db/commit-changes", "save_registry", "restore", "db/commit-changes"]);
  });

  it("reads are not held up by writes", async () => {
    const double = withBridge();
    double.answers["backups/status"] = { enabled: false };
    const write = role("Lead");
    await apiRequest("backups/status");
    await write;
    expect(paths(double).indexOf("backups/status")).toBeLessThan(paths(double).indexOf("db/commit-changes"));
  });
});

describe("commitAssignedZones", () => {
  it("stores the zone of each record from the stored zones, and sends nothing once they agree", async () => {
    const state = fixtureWorkspace();
    state.serviceZones = [{ id: "hill", number: "ZON-0001", name: "Hill Country", cities: ["kandy"], active: true }];
    const double = withBridge(state);
    const committed = await commitAssignedZones();
    expect(stored(double).clients[0]).toMatchObject({ zoneId: "hill", zoneName: "Hill Country" });
    expect(stored(double).sites[0]).toMatchObject({ zoneId: "hill", zoneName: "Hill Country" });
    expect(((committed.state as WorkspaceState).clients[0] as JsonRecord).zoneName).toBe("Hill Country");
    await expect(commitAssignedZones()).resolves.toStrictEqual(committed);
    expect(paths(double)).toEqual(["workspace", "db/commit-changes"]);
  });
});

describe("preferences", () => {
  it("commits only the changed preference, even over a state the whole check would refuse", async () => {
    const state = fixtureWorkspace();
    state.clients[0].name = "";
    const double = withBridge(state);
    await apiRequest("preferences", { zoom: 120 });
    const after = stored(double);
    expect(after.settings.zoom).toBe(120);
    expect({ ...after, settings: { ...after.settings, zoom: 100 } }).toEqual(JSON.parse(JSON.stringify(state)));
  });

  it.each([
    [{ name: "Other" }, "Only language, layout, text size and keyboard preferences can be changed here."],
    [{ zoom: 85 }, "Choose a text size from 80% to 140% in 10% steps."],
  ])("refuses %j without committing", async (update, message) => {
    const double = withBridge();
    await expect(apiRequest("preferences", update)).rejects.toThrow(message);
    expect(paths(double)).toEqual(["workspace"]);
  });
});

describe("restore", () => {
  it.each([
    [{ format: "quorin-kvt", version: 2, state: {} }, "This is not a QUORIN KVT backup"],
    [{ format: "other", version: 1, state: {} }, "This is not a QUORIN KVT backup"],
    [{ format: "quorin-kvt", version: 1, state: { schema: 2 } }, "Unsupported backup format"],
  ])("refuses %j before anything is sent", async (backup, message) => {
    const double = withBridge();
    await expect(apiRequest("restore", backup)).rejects.toThrow(message);
    expect(double.calls).toEqual([]);
  });

  it("restores a backup holding a stored amount that is not one as it was saved, but not one whose records repeat an id", async () => {
    const odd = (state: JsonRecord) => {
      const [product, ...rest] = state.products as JsonRecord[];
      return { ...state, products: [{ ...product, unitPriceCents: "1500" }, ...rest] };
    };
    const double = withBridge();
    const state = odd({ ...fixtureWorkspace() });
    await apiRequest("restore", { format: "quorin-kvt", version: 1, state });
    expect(paths(double)).toEqual(["restore"]);
    expect(((double.calls[0].args.body as JsonRecord).state as JsonRecord).products).toEqual(state.products);

    const repeated = odd({ ...fixtureWorkspace() });
    repeated.products = [...(repeated.products as JsonRecord[]), (repeated.products as JsonRecord[])[0]];
    await expect(apiRequest("restore", { format: "quorin-kvt", version: 1, state: repeated })).rejects.toThrow();
    expect(paths(double)).toEqual(["restore"]);
  });

  it("sends a checked backup whose state gains its missing collections", async () => {
    const double = withBridge();
    const state: JsonRecord = { ...fixtureWorkspace() };
    delete state.equipment;
    await apiRequest("restore", { format: "quorin-kvt", version: 1, state });
    expect(paths(double)).toEqual(["restore"]);
    expect((double.calls[0].args.body as JsonRecord).state).toMatchObject({ equipment: [] });
  });
});

describe("downloadJson", () => {
  it("offers the document as indented JSON under a name without colons", async () => {
    const double = withBridge();
    double.answers.backup = { format: "quorin-kvt", version: 1 };
    double.answers.save_json_file = "/home/owner/backup.json";
    await expect(downloadJson("backup", "quorin-backup-2025-01-01T10:00.json")).resolves.toBe("/home/owner/backup.json");
    expect(double.calls[1]).toEqual({
      command: "save_json_file",
      args: { filename: "quorin-backup-2025-01-01T10-00.json", content: '{\n  "format": "quorin-kvt",\n  "version": 1\n}' },
    });
  });
});

describe("backupFileText", () => {
  const backup = { format: "quorin-kvt", state: { settings: { name: "Ceylon Cooling ✓" } } };
  const indented = JSON.stringify(backup, null, 2);
  const compact = JSON.stringify(backup);
  const bytes = (text: string) => new TextEncoder().encode(text).length;
  it.each([
    ["indented when that fits the limit", bytes(indented), indented],
    ["compact when only that fits, counted in UTF-8 bytes", bytes(indented) - 1, compact],
    ["compact at exactly its size", bytes(compact), compact],
  ])("is %s", (_name, limit, expected) => {
    expect(backupFileText(backup, limit)).toBe(expected);
  });

  it("refuses a document that would not fit the restore's limit", () => {
    expect(() => backupFileText(backup, bytes(compact) - 1)).toThrow(BACKUP_TOO_LARGE);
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
