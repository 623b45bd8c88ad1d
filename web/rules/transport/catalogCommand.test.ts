import { afterEach, describe, expect, it } from "vitest";
import { WORKSPACE_CHANGED } from "../values/failure";
import { rejectWith, type BridgeDouble } from "./bridge.fixture";
import { saveCatalogCommand } from "./catalogCommand";
import { paths, removeBridgeDouble, role, stored, withBridge } from "./installedBridge.fixture";
import { latestWorkspace } from "./latestWorkspace";
import { stateWithCatalog } from "../catalogs/catalogMerge";
import { migrateProducts, type Product } from "../catalogs/products";
import { fixtureWorkspace } from "../workspace/workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";

afterEach(removeBridgeDouble);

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
  const screensBase = (double: BridgeDouble) => ({ revision: 1, view: "the screen's", state: stored(double) });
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
    const base = screensBase(double);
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
    const screens = { ...screensBase(double), revision: 2 };
    double.storeElsewhere({ ...screens.state, clients: [...screens.state.clients, theirClient] });
    await saveCatalogCommand("save_people_catalog", "biz", { clients: [...screens.state.clients, { ...client, number: "CLT-0003" }] }, screens);
    expect(sends(double, 0)).toEqual(["workspace", "save_people_catalog at 2"]);
    expect(stored(double).clients.map((record) => record.id)).toEqual(["cl", "c2", "c-theirs"]);
  });

  it("refuses as stale, and stores nothing, an edit of a record another writer changed meanwhile", async () => {
    const double = withBridge();
    const base = screensBase(double);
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
