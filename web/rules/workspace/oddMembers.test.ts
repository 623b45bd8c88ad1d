import { describe, expect, it } from "vitest";
import { isBlank, type JsonRecord } from "../values/json";
import { refusalOf } from "../values/failure";
import { checkServiceCatalog, migrateServices, type Service } from "../catalogs/services";
import { checkProductCatalog, migrateProducts, type Product } from "../catalogs/products";
import { checkRegistry, migrateRegistry, type Registry } from "../catalogs/registry";
import { buildServiceZone } from "../catalogs/serviceZones";
import { stateWithCatalogValue } from "../catalogs/catalogMerge";
import { checkPeopleCatalog, peopleCatalog, type PeopleCatalog, type PeopleState } from "../people/peopleCatalog";
import { requestToForm } from "../requests/requestForm";
import { workOrderForm } from "../orders/orderSave";
import { PDF_DATA } from "../requests/requests.fixture";
import { oddMembersOf } from "../state/oddMembers.fixture";
import { isOfKind, RECORD_SCHEMAS, type RecordSchema } from "../state/recordSchemas";
import { storedWorkspace } from "./storedWorkspace.fixture";
import { act, saveOrder } from "./workflow.fixture";
import { fixtureRequestForm, localDateIn } from "./workspace.fixture";
import { checkChangedWorkspaceState, forgetPassedState } from "./workspaceChangeCheck";
import { COLLECTIONS, type CollectionName, type WorkspaceState } from "../state/workspaceState";

const STOCK = 100_000_000;

// A workspace as the program stores it, whose refrigerant keeps ample stock:
// open WO-0001 and WO-0002 and completed WO-0003, each holding 2 kg of it,
// WO-0002 with equipment attached; open requests REQ-0004 and REQ-0005, the
// latter quoting refrigerant and equipment; a zone and an asset beside them.
function storedState(): WorkspaceState {
  const state = storedWorkspace();
  state.products = migrateProducts(state.products as Product[]).map((product) => (product.id === "gas" ? { ...product, availableStockMillis: STOCK } : product));
  state.serviceZones = [{ ...buildServiceZone({ name: "Galle", cities: ["Galle"] }, null, []), id: "zone" }];
  state.assets = [{ id: "asset", siteId: "site", name: "Old AC" }];
  const second = act(state, "convert", { id: state.requests[1].id });
  saveOrder(state, { id: second.id, equipmentIds: ["eq"] });
  const third = act(state, "convert", { id: act(state, "request", fixtureRequestForm({ issue: "Noisy fan" })).id });
  saveOrder(state, { id: third.id, date: localDateIn(-1), time: "10:00", employeeId: "emp", status: "Scheduled" });
  saveOrder(state, { id: third.id, status: "Completed" });
  act(state, "request", fixtureRequestForm({ issue: "Leaking pipe", productLines: [], employeeId: "emp" }));
  const blocked = act(state, "request", fixtureRequestForm({ issue: "Blocked drain", employeeId: "emp" }));
  act(state, "request", { ...requestToForm(state, blocked), equipmentIds: ["eq"] });
  return state;
}

const STORED = storedState();
const fresh = (): WorkspaceState => structuredClone(STORED);

// A catalog screen's save: its catalog of the state, changed, checked against the stored one and merged as the command stores it.
function catalogSave<C>(command: string, of: (state: WorkspaceState) => C, check: (catalog: C, stored: C) => unknown, change: (catalog: C) => C) {
  return (state: WorkspaceState): WorkspaceState => {
    const stored = of(state);
    const catalog = change(stored);
    check(catalog, stored);
    const next = stateWithCatalogValue(state, command, catalog) as WorkspaceState;
    return checkChangedWorkspaceState(next, state);
  };
}

const servicesSave = (change: (services: Service[]) => Service[]) =>
  catalogSave("save_service_catalog", (state) => migrateServices(state.services as Service[]), (catalog, stored) => checkServiceCatalog(catalog, stored), change);
const productsSave = (change: (products: Product[]) => Product[]) =>
  catalogSave("save_product_catalog", (state) => migrateProducts(state.products as Product[]), (catalog, stored) => checkProductCatalog(catalog, stored, true), change);
const registrySave = (change: (registry: Registry) => Registry) =>
  catalogSave("save_registry", (state) => migrateRegistry(state), (catalog, stored) => checkRegistry(catalog, stored, true), change);
const peopleSave = (change: (people: PeopleCatalog) => PeopleCatalog) =>
  catalogSave("save_people_catalog", (state) => peopleCatalog(state as PeopleState), (catalog, stored) => checkPeopleCatalog(catalog, stored), change);

// One record of a list given a note by its own screen.
const noted = <T extends JsonRecord>(records: readonly T[], index: number, member = "notes"): T[] =>
  records.map((record, at) => (at === index ? { ...record, [member]: "Checked on site" } : record));

const PDF_DOCUMENT = { id: "report", name: "report.pdf", mime: "application/pdf", attachmentData: PDF_DATA };

// The record of each family that the table makes odd, and the save of that record the owner makes on its screen.
const TARGETS: Record<string, Array<[name: string, index: number, ownSave: (state: WorkspaceState, record: JsonRecord) => unknown]>> = {
  requests: [["open request REQ-0005", 4, (state, request) => act(state, "request", { ...requestToForm(state, request), notes: "Call first" })]],
  orders: [
    ["open WO-0002", 1, (state, order) => saveOrder(state, { ...workOrderForm(order), notes: "Checked the drain" })],
    ["completed WO-0003", 2, (state, order) => {
      const documents = Array.isArray(order.attachments) ? order.attachments : [];
      return saveOrder(state, { ...workOrderForm(order), attachments: [...documents, PDF_DOCUMENT] });
    }],
  ],
  maintenance: [["plan Quarterly", 0, (state, plan) => act(state, "save", { collection: "maintenance", data: { ...plan, notes: "Call first" } })]],
  services: [["service SRV-0002", 1, (state) => servicesSave((services) => noted(services, 1, "description"))(state)]],
  products: [["product Refrigerant", 0, (state) => productsSave((products) => noted(products, 0, "description"))(state)]],
  equipment: [["equipment EQP-0001", 0, (state) => registrySave((registry) => ({ ...registry, equipment: noted(registry.equipment, 0) }))(state)]],
  serviceZones: [["zone Galle", 0, (state) => registrySave((registry) => ({ ...registry, serviceZones: noted(registry.serviceZones, 0) }))(state)]],
  clients: [["client Nimal Perera", 0, (state) => peopleSave((people) => ({ ...people, clients: noted(people.clients, 0, "companyName") }))(state)]],
  employees: [["technician Ruwan", 2, (state) => peopleSave((people) => ({ ...people, employees: noted(people.employees, 2, "certification") }))(state)]],
  sites: [["site Kandy", 0, (state, site) => act(state, "save", { collection: "sites", data: { ...site, addressLine2: "Near the temple" } })]],
  assets: [["asset Old AC", 0, (state, asset) => act(state, "save", { collection: "assets", data: { ...asset, name: "Old Split AC" } })]],
};

// Saves that leave the odd record alone, each on its own road.
const ROADS: Array<[road: string, save: (state: WorkspaceState) => WorkspaceState]> = [
  ["the business renamed", (state) => (act(state, "settings", { name: "Cool Air Lanka" }), state)],
  ["a note on WO-0001", (state) => (saveOrder(state, { id: state.orders[0].id, notes: "Bring a ladder" }), state)],
  ["a new request", (state) => (act(state, "request", fixtureRequestForm({ issue: "Compressor trips", productLines: [{ id: "row1", productId: "pipe", custom: false, quantity: "2", unitPrice: "450" }] })), state)],
  ["a note on REQ-0004", (state) => (act(state, "request", { ...requestToForm(state, state.requests[3]), notes: "Call first" }), state)],
  ["another service described", servicesSave((services) => noted(services, 0, "description"))],
  ["another product renamed", productsSave((products) => products.map((product, index) => (index === 2 ? { ...product, name: "Copper Tube" } : product)))],
  ["a zone added", registrySave((registry) => ({ ...registry, serviceZones: [...registry.serviceZones, buildServiceZone({ name: "Kandy", cities: ["Kandy"] }, null, registry.serviceZones)] }))],
  ["an employee added", peopleSave((people) => ({ ...people, employees: [...people.employees, { id: "new", number: "EMP-0099", name: "Kasun", role: "Technician" }] }))],
];

interface Row {
  name: string;
  schema: RecordSchema;
  member: string;
  family: CollectionName;
  index: number;
  write: (record: JsonRecord, others: readonly JsonRecord[]) => JsonRecord;
  ownSave: (state: WorkspaceState, record: JsonRecord) => unknown;
}

const ROWS: Row[] = RECORD_SCHEMAS.flatMap((schema: RecordSchema) =>
  (TARGETS[schema.list] ?? []).flatMap(([target, index, ownSave]) =>
    oddMembersOf(schema).map(({ member, kind, write }) => ({ name: `${target} holding ${kind} in ${member}`, schema, member, family: schema.list, index, write, ownSave })),
  ),
);

function withOdd(row: Row): WorkspaceState {
  const state = fresh();
  const list = state[row.family] as JsonRecord[];
  (state as JsonRecord)[row.family] = list.map((record, index) => (index === row.index ? row.write(record, list) : record));
  return state;
}

const stockOf = (state: WorkspaceState) => state.products.map((product) => [product.availableStockMillis, product.stockRevision]);

// What a road did when it ran on the sound workspace: which records of each list it replaced, by position, and the stock it left.
function soundRun(save: (state: WorkspaceState) => WorkspaceState) {
  forgetPassedState();
  const stored = fresh();
  const after = save({ ...stored });
  const replaced = (list: CollectionName, index: number) => (after[list] as JsonRecord[])[index] !== (stored[list] as JsonRecord[])[index];
  return { stock: stockOf(after), replaced };
}

const SOUND_RUNS = ROADS.map(([road, save]) => [road, save, soundRun(save)] as const);

// A record a save did not touch stays the very record stored, but for a member the screens give an older record that lacks it.
function expectKept(list: CollectionName, now: JsonRecord, stored: JsonRecord, where: string): void {
  if (now === stored) return;
  const schema = RECORD_SCHEMAS.find((family) => family.list === list);
  const given = Object.entries(schema?.members ?? {}).filter(([, member]) => member.given === true);
  expect(given.length, where).toBeGreaterThan(0);
  for (const [name, { kind }] of given) {
    if (now[name] !== stored[name]) expect(isOfKind(kind, now[name]) && !isBlank(now[name]), `${where}: ${name} given`).toBe(true);
  }
  const others = (record: JsonRecord) => Object.fromEntries(Object.entries(record).filter(([name]) => !given.some(([held]) => held === name)));
  expect(others(now), where).toEqual(others(stored));
}

for (const row of ROWS) describe(row.name, () => {
  it("takes every unrelated save, leaving every record it does not save as stored and stock as it would be", () => {
    for (const [road, save, sound] of SOUND_RUNS) {
      forgetPassedState();
      const stored = withOdd(row);
      const after = save({ ...stored });
      for (const list of COLLECTIONS) {
        (stored[list] as JsonRecord[]).forEach((record, index) => {
          if (!sound.replaced(list, index)) expectKept(list, (after[list] as JsonRecord[])[index], record, `${road}: ${list} ${index}`);
          else if (list === "products") expect(stockOf(after)[index], `${road}: stock of product ${index}`).toEqual(sound.stock[index]);
        });
      }
    }
  });

  it("moves no stock on a save of the record itself that leaves its products alone", () => {
    forgetPassedState();
    const stored = withOdd(row);
    const working = { ...stored };
    try {
      row.ownSave(working, (stored[row.family] as JsonRecord[])[row.index]);
    } catch {
      return;
    }
    expect(stockOf(working)).toEqual(stockOf(stored));
  });

  // A work order is found by its id: one holding an odd id cannot be saved at all.
  if (row.family === "orders" && row.schema.members[row.member].kind !== "id") it("takes a save of the work order itself, or refuses it naming the order or the field", () => {
    forgetPassedState();
    const stored = withOdd(row);
    const sound = (STORED[row.family] as JsonRecord[])[row.index];
    try {
      row.ownSave({ ...stored }, (stored[row.family] as JsonRecord[])[row.index]);
    } catch (failure) {
      const { message, fields } = refusalOf(failure);
      expect(message.includes(row.schema.label(sound)) || fields.length > 0, message).toBe(true);
    }
  });
});
