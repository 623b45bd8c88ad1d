import { afterEach, describe, expect, it, vi } from "vitest";
import type { Workspace } from "../rules/state/workspace";
import { bridgeDouble, installBridge, rejectWith, type BridgeDouble } from "../rules/transport/bridge.fixture";
import { stateWithCatalog } from "../rules/catalogs/catalogMerge";
import { buildEquipment } from "../rules/catalogs/equipment";
import type { JsonRecord } from "../rules/values/json";
import { buildProduct, type Product } from "../rules/catalogs/products";
import { buildService, type Service } from "../rules/catalogs/services";
import { buildServiceZone } from "../rules/catalogs/serviceZones";
import { defaultWorkspaceState, type WorkspaceState } from "../rules/state/workspaceState";
import { applyCatalogs } from "../rules/catalogs/catalogIntake";
import {
  CATALOG_SAVE_TIMEOUT_MS,
  CatalogSaveTimeout,
  PRODUCT_SAVE_TIMEOUT,
  REGISTRY_SAVE_TIMEOUT,
  SERVICE_SAVE_TIMEOUT,
  persistProductCatalog,
  persistRegistry,
  persistServiceCatalog,
  storedWorkspaceAfter,
} from "./catalogSaves";

const BUSINESS_ID = "0b5c2a8e-6a43-4e4f-9d4e-2a8b3c4d5e6f";

function catalogState(): WorkspaceState {
  const state = defaultWorkspaceState({ businessName: "Cool Air", businessType: "AC", email: "a@b.lk", phone: "", ownerName: "Owner" }, "owner");
  state.services = [buildService({ name: "AC Service", standardFee: "4500", estimatedDuration: "90" }, null, [])];
  state.products = [buildProduct({ name: "Gas", description: "R32", sellingPrice: "2500", availableStock: "3" }, null, [])];
  state.equipment = [buildEquipment({ name: "Split AC" }, null, [])];
  state.serviceZones = [buildServiceZone({ name: "Zone A", cities: ["Colombo 3"] }, null, [])];
  state.clients = [{ id: "cl", number: "CLT-0001", name: "Nimal", city: "colombo 03" }];
  return state;
}

const workspaceOf = (state: WorkspaceState): Workspace =>
  ({ id: BUSINESS_ID, email: "a@b.lk", owner: "Owner", ownerAvatar: null, version: "1", state, guideSeen: true, needsMasterPassword: false, needsCompanySetup: false });

let removeBridge: () => void = () => undefined;
afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

function withBridge(state: WorkspaceState): BridgeDouble {
  const double = bridgeDouble(state);
  removeBridge = installBridge(double);
  return double;
}

type Persist = (workspace: Workspace, state: WorkspaceState) => Promise<void>;
interface Kind {
  name: string;
  command: string;
  timeout: string;
  save: Persist;
  dropOne: Persist;
  refusal: string;
  sent: (state: WorkspaceState) => unknown;
}

const KINDS: Kind[] = [
  {
    name: "registry",
    command: "save_registry",
    timeout: REGISTRY_SAVE_TIMEOUT,
    save: (workspace, state) => persistRegistry(workspace, { equipment: state.equipment, serviceZones: state.serviceZones }),
    dropOne: (workspace, state) => persistRegistry(workspace, { equipment: [], serviceZones: state.serviceZones }),
    refusal: "Existing Registry Records Cannot Be Removed.",
    sent: (state) => ({ equipment: state.equipment, serviceZones: state.serviceZones }),
  },
  {
    name: "services",
    command: "save_service_catalog",
    timeout: SERVICE_SAVE_TIMEOUT,
    save: (workspace, state) => persistServiceCatalog(workspace, state.services as Service[]),
    dropOne: (workspace) => persistServiceCatalog(workspace, []),
    refusal: "Existing Services Cannot Be Removed.",
    sent: (state) => state.services,
  },
  {
    name: "products",
    command: "save_product_catalog",
    timeout: PRODUCT_SAVE_TIMEOUT,
    save: (workspace, state) => persistProductCatalog(workspace, state.products as Product[]),
    dropOne: (workspace) => persistProductCatalog(workspace, []),
    refusal: "Existing Products Cannot Be Removed.",
    sent: (state) => state.products,
  },
];

describe.each(KINDS)("saving the $name", (kind) => {
  it("reads the stored workspace, then sends the checked catalog's changes to it at its revision", async () => {
    const state = catalogState();
    const double = withBridge(state);
    await kind.save(workspaceOf(state), state);
    expect(double.calls.map((call) => call.command)).toEqual(["api_call", kind.command]);
    expect(double.calls[1].args).toMatchObject({ businessId: BUSINESS_ID, revision: 1 });
    expect(JSON.parse(double.storedText())).toEqual(stateWithCatalog(JSON.parse(JSON.stringify(state)) as WorkspaceState, kind.command, JSON.stringify(kind.sent(state))));
  });

  it("refuses a catalog that drops a stored record before anything is sent", async () => {
    const state = catalogState();
    const double = withBridge(state);
    await expect(kind.dropOne(workspaceOf(state), state)).rejects.toThrow(kind.refusal);
    expect(double.calls).toEqual([]);
  });

  it("fails with the command's own text", async () => {
    const state = catalogState();
    const double = withBridge(state);
    double.answers[kind.command] = rejectWith("Please sign in with this device's owner account.");
    await expect(kind.save(workspaceOf(state), state)).rejects.toThrow("Please sign in with this device's owner account.");
  });

  it("stops waiting after five seconds with the catalog's message, and the stored workspace is read once the command answers", async () => {
    vi.useFakeTimers();
    const state = catalogState();
    let answer: () => void = () => undefined;
    const calls: string[] = [];
    removeBridge = installBridge({
      calls: [],
      answers: {},
      storedText: () => "",
      storeElsewhere: () => undefined,
      invoke(command: string, args: JsonRecord = {}) {
        calls.push(command === "api_call" ? String(args.path) : command);
        if (command !== "api_call") return new Promise((resolve) => (answer = () => resolve({ revision: 2, view: "read" })));
        return Promise.resolve({ ...workspaceOf({ ...state, services: [] }), revision: 1, view: "read" });
      },
    });
    const saving = kind.save(workspaceOf(state), state);
    const failure = saving.catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(CATALOG_SAVE_TIMEOUT_MS);
    const timedOut = await failure;
    expect(timedOut).toBeInstanceOf(CatalogSaveTimeout);
    expect((timedOut as Error).message).toBe(kind.timeout);

    const reread = storedWorkspaceAfter(timedOut as CatalogSaveTimeout);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls).toEqual(["workspace", kind.command]);
    answer();
    const stored = await reread;
    expect(calls).toEqual(["workspace", kind.command]);
    expect(stored.state.clients[0]).toMatchObject({ zoneName: "Zone A" });
  });
});

describe("applyCatalogs", () => {
  it("upgrades older services and products, names unnamed zones and assigns every client's zone", () => {
    const state = catalogState();
    state.services = [{ id: "old", name: "Legacy wash", price: 1500, duration: 45, description: "Wash" }];
    state.products = [{ id: "p", name: "Filter", unitPriceCents: 100, active: true }];
    state.serviceZones = [{ ...state.serviceZones[0], name: "" }];
    const applied = applyCatalogs(workspaceOf(state)).state;
    expect(applied.services[0]).toMatchObject({ number: "SRV-0001", catalogVersion: 1, standardFeeCents: 150000, estimatedDuration: 45, pricingType: "Fixed Rate" });
    expect(applied.products[0]).toMatchObject({ number: "PRD-0001", stockSchema: 1, availableStockMillis: null, unitOfMeasure: "Piece" });
    expect(applied.serviceZones[0].name).toBe("Zone A");
    expect(applied.clients[0]).toMatchObject({ zoneId: state.serviceZones[0].id, zoneName: "Zone A" });
  });
});

describe("a catalog save beside a record whose layout marker another tool wrote oddly", () => {
  const ODD_MARKERS: unknown[] = ["1", 1.5, null, 2, 0];
  // Each catalog: the marker, a stored neighbour, the record the owner changes and how the save is made.
  const CATALOGS: Array<[name: string, marker: string, odd: (state: WorkspaceState) => JsonRecord, save: (workspace: Workspace, state: WorkspaceState) => Promise<void>, list: "services" | "products"]> = [
    [
      "services", "catalogVersion",
      () => ({ id: "labour", number: "SRV-0002", name: "Hourly work", pricingType: "Hourly Labor", standardFeeCents: 250000, estimatedDuration: 60, price: 2500, duration: 60, active: true }),
      (workspace, state) => persistServiceCatalog(workspace, state.services.map((service, index) => (index === 0 ? { ...service, active: false } : service)) as Service[]),
      "services",
    ],
    [
      "products", "stockSchema",
      () => ({ id: "bulk", number: "PRD-0002", name: "Refrigerant", description: "R410", unitOfMeasure: "Kg", unitPriceCents: 250000, purchaseCostCents: 150000, availableStockMillis: 1000, stockRevision: 2, active: true }),
      (workspace, state) => persistProductCatalog(workspace, state.products.map((product, index) => (index === 0 ? { ...product, active: false } : product)) as Product[]),
      "products",
    ],
  ];

  describe.each(CATALOGS)("in the %s", (_name, marker, odd, save, list) => {
    it.each(ODD_MARKERS)("%j is shown and stored as it was while another record is saved", async (value) => {
      const state = catalogState();
      const neighbour = { ...odd(state), [marker]: value };
      state[list] = [...(state[list] as JsonRecord[]), neighbour] as WorkspaceState[typeof list];
      const double = withBridge(state);
      const applied = applyCatalogs(workspaceOf(state));
      expect((applied.state[list] as JsonRecord[])[1]).toEqual(neighbour);
      await save(applied, applied.state);
      const stored = JSON.parse(double.storedText()) as WorkspaceState;
      expect((stored[list] as JsonRecord[])[1]).toEqual(neighbour);
      expect((stored[list] as JsonRecord[])[0]).toMatchObject({ active: false });
    });
  });
});
