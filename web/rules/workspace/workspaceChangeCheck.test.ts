import { describe, expect, it, vi } from "vitest";
import { SEQUENCES_TIME_LIMIT_MS, seeded } from "./actionSequences.fixture";
import { failureMessage } from "../values/failure";
import { isBlank, type JsonRecord } from "../values/json";
import { buildAttendanceEntry } from "../people/attendance";
import type { Employee } from "../state/storedRecords";
import { applyStateChanges, stateChanges } from "../state/stateChanges";
import { MAX_PEOPLE_RECORDS } from "../people/peopleCatalog";
import { buildProduct } from "../catalogs/products";
import { reduceWorkspace } from "./reducer";
import { OWNER, fixtureRequestForm, fixtureWorkspace, richWorkspace } from "./workspace.fixture";
import { checkChangedWorkspaceState } from "./workspaceChangeCheck";
import { checkWorkspaceState } from "./workspaceCheck";
import type { WorkspaceState } from "../state/workspaceState";

vi.mock("./workspaceCheck", async (importOriginal) => {
  const actual = await importOriginal<typeof import("./workspaceCheck")>();
  return { ...actual, checkWorkspaceState: vi.fn(actual.checkWorkspaceState) };
});

type State = JsonRecord;
type Edit = (state: State, pick: <T>(items: readonly T[]) => T, fresh: () => string) => State;

const roundTrip = <T>(value: T): T => JSON.parse(JSON.stringify(value)) as T;

function deepFreeze<T>(value: T): T {
  if (typeof value === "object" && value !== null && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const member of Object.values(value)) deepFreeze(member);
  }
  return value;
}

const records = (state: State, list: string): JsonRecord[] => (Array.isArray(state[list]) ? state[list] : []);

// A record of a list replaced by a changed copy; an empty list stays as it is.
function changed(list: string, change: (record: JsonRecord) => JsonRecord): Edit {
  return (state, pick) => {
    const all = records(state, list);
    if (all.length === 0) return state;
    const chosen = pick(all);
    return { ...state, [list]: all.map((record) => (record === chosen ? change(record) : record)) };
  };
}

function listed(list: string, make: (records: JsonRecord[], pick: <T>(items: readonly T[]) => T, fresh: () => string) => unknown[]): Edit {
  return (state, pick, fresh) => ({ ...state, [list]: make(records(state, list), pick, fresh) });
}

function withMember(list: string, member: string, values: (state: State) => readonly unknown[]): Edit {
  return (state, pick, fresh) => changed(list, (record) => ({ ...record, [member]: pick(values(state)) }))(state, pick, fresh);
}

const idsOf = (state: State, list: string) => records(state, list).map((record) => record.id);
const membersOf = (state: State, list: string, member: string) => records(state, list).map((record) => record[member]);

// Edits as actions make them, and as a fault would: each gives a new state
// that shares every record it leaves alone.
const EDITS: Edit[] = [
  withMember("orders", "findings", () => ["Cleaned", "Gas refilled"]),
  withMember("orders", "status", () => ["Completed", "On Hold", "Done"]),
  withMember("orders", "labor", () => [2, "1.5", -1]),
  withMember("orders", "employeeId", () => ["emp", "", "ghost"]),
  withMember("orders", "clientId", (s) => [...idsOf(s, "clients"), "ghost"]),
  withMember("orders", "siteId", (s) => idsOf(s, "sites")),
  withMember("orders", "assetId", () => ["asset", "", "ghost"]),
  withMember("orders", "requestId", (s) => [...idsOf(s, "requests"), "ghost", undefined]),
  withMember("orders", "number", (s) => [...membersOf(s, "orders", "number"), ...membersOf(s, "requests", "number"), "WO-0777", undefined]),
  withMember("orders", "occurrence", (s) => [...membersOf(s, "orders", "occurrence"), "2030-01-31", ""]),
  withMember("orders", "equipmentIds", () => [["eq"], ["eq", "eq"], ["ghost"], undefined]),
  withMember("orders", "date", () => ["2025-01-31", "", "31/01/2025"]),
  withMember("orders", "photos", () => [[], ["data:image/gif;base64,R0lG"]]),
  changed("orders", (order) => ({ ...order, serviceChargeCents: Number(order.serviceChargeCents) + 1 })),
  changed("orders", (order) => ({ ...order, materialLines: (Array.isArray(order.materialLines) ? order.materialLines : []).map((line: JsonRecord) => ({ ...line, lineTotalCents: 1 })) })),
  withMember("requests", "issue", () => ["Leak", " "]),
  withMember("requests", "number", (s) => [...membersOf(s, "requests", "number"), ...membersOf(s, "orders", "number"), "REQ-0777"]),
  (state, pick, fresh) => {
    const number = fresh();
    return changed("requests", (request) => ({ ...request, number: `REQ-${number}`, quotation: request.quotation && { ...(request.quotation as JsonRecord), number: `QTN-${number}` } }))(state, pick, fresh);
  },
  withMember("requests", "equipmentChargeCents", () => [0, 500]),
  withMember("requests", "serviceId", (s) => [...idsOf(s, "services"), "ghost"]),
  withMember("requests", "orderId", (s) => [...idsOf(s, "orders"), "ghost", undefined]),
  withMember("requests", "siteId", (s) => [...idsOf(s, "sites"), ""]),
  withMember("maintenance", "interval", () => [30, 0]),
  withMember("maintenance", "clientId", (s) => [...idsOf(s, "clients"), "ghost"]),
  ...["orders", "requests", "maintenance"].flatMap((list) => [
    listed(list, (all, pick, fresh) => {
      if (all.length === 0) return all;
      const copied = pick(all);
      const number = pick([copied.number, `N-${fresh()}`]);
      return [...all, { ...copied, id: `id-${fresh()}`, number, occurrence: pick([copied.occurrence, undefined]) }];
    }),
    listed(list, (all, pick) => (all.length === 0 ? all : [...all, { ...pick(all) }])),
    listed(list, (all, pick) => (all.length === 0 ? all : [...all, pick(all)])),
    listed(list, (all, pick) => (all.length === 0 ? all : all.filter((record) => record !== pick(all)))),
    changed(list, (record) => ({ ...record, id: `moved-${String(record.id)}` })),
    listed(list, (all) => [...all].reverse()),
  ]),
  listed("orders", (all) => [...all, 5]),
  listed("requests", (all) => [...all, { number: "REQ-0999" }]),
  withMember("clients", "name", () => ["Nimal", ""]),
  listed("clients", (all, pick) => all.filter((client) => client !== pick(all))),
  listed("clients", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `client-${fresh()}`, number: `CLT-${fresh()}`, passId: undefined }])),
  listed("clients", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `client-${fresh()}` }])),
  listed("clients", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `client-${fresh()}`, number: `CLT-${fresh()}` }])),
  listed("clients", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `client-${fresh()}`, number: undefined, passId: undefined }])),
  changed("clients", (client) => ({ ...client, id: `moved-${String(client.id)}` })),
  withMember("clients", "number", (s) => [...membersOf(s, "clients", "number"), "CLT-0777", "", " ", 0, undefined]),
  withMember("clients", "passId", (s) => [...membersOf(s, "clients", "passId"), "PASS-X", "QUORIN-0000ABCD", "", undefined]),
  withMember("clients", "profilePhoto", () => ["data:image/png;base64,AAAA", undefined]),
  withMember("clients", "notes", () => ["Gate code 4", "\u0000"]),
  withMember("sites", "clientId", (s) => [...idsOf(s, "clients"), "ghost"]),
  withMember("sites", "name", () => ["Annex", " "]),
  listed("sites", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `site-${fresh()}` }])),
  withMember("products", "name", () => ["Gas", " "]),
  withMember("products", "unitPriceCents", () => [100, -1]),
  withMember("products", "active", () => [false, "yes"]),
  withMember("products", "number", (s) => [...membersOf(s, "products", "number"), "PRD-0777"]),
  withMember("products", "image", () => ["", "data:image/gif;base64,R0lG"]),
  listed("products", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `prd-${fresh()}`, number: pick([`PRD-${fresh()}`, pick(all).number]) }])),
  changed("products", (product) => ({ ...product, id: `moved-${String(product.id)}` })),
  withMember("employees", "name", () => ["Kamal", ""]),
  withMember("employees", "role", () => ["Technician", " "]),
  withMember("employees", "number", (s) => [...membersOf(s, "employees", "number"), "EMP-0777", undefined]),
  withMember("employees", "hourlyLaborCostCents", () => [90000, -1, undefined]),
  withMember("employees", "notes", () => ["Night shift", "\u0000"]),
  listed("employees", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `emp-${fresh()}`, number: pick([`EMP-${fresh()}`, pick(all).number]) }])),
  changed("employees", (employee) => ({ ...employee, id: `moved-${String(employee.id)}` })),
  withMember("attendance", "status", () => ["Present", "Absent", "Gone"]),
  withMember("attendance", "employeeId", (s) => [...idsOf(s, "employees"), "ghost"]),
  withMember("attendance", "date", () => ["2025-03-12", "12/03/2025"]),
  listed("attendance", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `att-${fresh()}`, date: pick(["2025-03-13", pick(all).date]) }])),
  listed("attendance", (all, pick) => all.filter((entry) => entry !== pick(all))),
  withMember("equipment", "status", () => ["Active", "Retired", "Broken"]),
  withMember("equipment", "name", () => ["Ceiling AC", ""]),
  withMember("equipment", "number", (s) => [...membersOf(s, "equipment", "number"), "EQP-0777"]),
  listed("equipment", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `eqp-${fresh()}`, number: pick([`EQP-${fresh()}`, pick(all).number]) }])),
  withMember("serviceZones", "name", (s) => [...membersOf(s, "serviceZones", "name"), "Zone Q", " "]),
  withMember("serviceZones", "cities", () => [["Kandy"], ["Nowhere"], []]),
  withMember("serviceZones", "active", () => [true, false, 1]),
  listed("serviceZones", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `zon-${fresh()}`, number: `ZON-${fresh()}`, name: `Zone ${fresh()}` }])),
  listed("assets", () => []),
  listed("products", (all, pick) => all.filter((product) => product !== pick(all))),
  listed("equipment", (all, pick) => all.filter((item) => item !== pick(all))),
  listed("services", (all, pick) => all.filter((service) => service !== pick(all))),
  listed("services", (all) => roundTrip(all)),
  listed("services", (all, pick, fresh) => (all.length === 0 ? all : [...all, { ...pick(all), id: `svc-${fresh()}` }])),
  listed("services", (all, pick) => (all.length === 0 ? all : [...all, { ...pick(all) }])),
  changed("services", (service) => ({ ...service, id: `moved-${String(service.id)}` })),
  withMember("services", "name", () => ["Gas refill", " "]),
  withMember("services", "duration", () => [45, 0, "90"]),
  withMember("services", "price", () => [2500, -1, Number.NaN]),
  listed("roles", (all, pick) => [...all, pick(["Helper", "owner"])]),
  (state, pick) => ({ ...state, settings: { ...(state.settings as JsonRecord), zoom: pick([100, 150]) } }),
  (state, pick) => ({ ...state, schema: pick([1, 2]) }),
  (state, pick) => ({ ...state, attendanceStandardMinutes: pick([480, 10]) }),
  (state) => ({ ...state, maintenance: undefined }),
  (state) => ({ ...state, orders: {} }),
];

// What another tool may write where the program keeps an amount: the store
// then holds it without any check, and the next save starts from there.
const ODD_AMOUNTS = [1.5, "1.5", "250000", -1, Number.MAX_SAFE_INTEGER + 2];
const materialLinesWith = (order: JsonRecord, fields: JsonRecord) =>
  Array.isArray(order.materialLines) && order.materialLines.length > 0 ? { ...order, materialLines: [{ ...order.materialLines[0], ...fields }, ...order.materialLines.slice(1)] } : order;
const ODD_WRITES: Edit[] = [
  withMember("requests", "serviceChargeCents", () => ODD_AMOUNTS),
  withMember("orders", "equipmentChargeCents", () => ODD_AMOUNTS),
  (state, pick, fresh) => changed("orders", (order) => materialLinesWith(order, { quantityMillis: pick(ODD_AMOUNTS) }))(state, pick, fresh),
  withMember("employees", "hourlyLaborCostCents", () => ODD_AMOUNTS),
  withMember("products", "unitPriceCents", () => ODD_AMOUNTS),
  withMember("products", "availableStockMillis", () => ODD_AMOUNTS),
  withMember("attendance", "rateCents", () => ODD_AMOUNTS),
  withMember("orders", "employeeId", () => ["ghost"]),
  withMember("orders", "equipmentIds", () => [["ghost"]]),
  withMember("requests", "serviceId", () => ["ghost"]),
  withMember("sites", "clientId", () => ["ghost"]),
  withMember("orders", "number", (s) => [...membersOf(s, "orders", "number"), 7, null]),
  withMember("requests", "number", (s) => membersOf(s, "requests", "number")),
  withMember("orders", "occurrence", (s) => membersOf(s, "orders", "occurrence")),
  withMember("employees", "number", (s) => membersOf(s, "employees", "number")),
  withMember("clients", "passId", (s) => [...membersOf(s, "clients", "passId"), "QUORIN-abcdef12"]),
  withMember("equipment", "status", () => ["Broken"]),
  withMember("serviceZones", "active", () => ["yes"]),
  changed("requests", ({ id: _id, ...request }) => request),
  listed("roles", (all) => [...all, 1]),
];

function outcomeOf(check: (state: State) => unknown, state: State): string {
  try {
    check(state);
    return "passes";
  } catch (error) {
    return failureMessage(error);
  }
}

const fullCheck = vi.mocked(checkWorkspaceState);

// The rich workspace with a product that keeps stock, attendance and two service zones.
function withCatalogs(state: State): State {
  const products = records(state, "products");
  const stocked = { ...buildProduct({ name: "Copper Pipe", description: "Half-inch pipe", unitOfMeasure: "Metre", sellingPrice: "450", availableStock: "10" }, null, products as never), id: "pipe" };
  const [owner, technician] = records(state, "employees") as Employee[];
  const attendance = [
    { ...buildAttendanceEntry({ employeeId: owner.id, date: "2025-03-10", status: "Absent" }, owner), id: "att-1" },
    { ...buildAttendanceEntry({ employeeId: technician.id, date: "2025-03-10", status: "Absent" }, technician), id: "att-2" },
  ];
  const serviceZones = [
    { id: "west", number: "ZON-0001", name: "Zone A", cities: ["Colombo 3"], active: true },
    { id: "hills", number: "ZON-0002", name: "Hill Country", cities: ["Kandy"], active: true },
  ];
  return { ...state, products: [...products, stocked], attendance, serviceZones };
}

// The states that passed so far; a new one is made from the last, as an
// action does, from the last as the native side stores it (the changed
// records copied through JSON), or from an older one, as after a refused commit.
function startingState(passed: State[], roll: number): State {
  const last = passed.at(-1) as State;
  if (passed.length < 2 || roll < 0.7) return last;
  const before = passed.at(-2) as State;
  if (roll < 0.85) return deepFreeze(applyStateChanges(before, roundTrip(stateChanges(before, last))) as State);
  return before;
}

describe("checkChangedWorkspaceState", () => {
  it("gives the outcome and the message of the whole-state check along random sequences of edits, on stores another tool wrote to", () => {
    const counts = { passes: 0, refusals: 0, decidedAlone: 0, excusingOdd: 0, excusingOddAlone: 0 };
    for (let seed = 1; seed <= 30; seed += 1) {
      const random = seeded(seed);
      const pick = <T>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
      let made = 0;
      const fresh = () => `${seed}${String((made += 1)).padStart(3, "0")}`;
      const passed: State[] = [deepFreeze(roundTrip(withCatalogs(richWorkspace() as State)))];
      for (let step = 0; step < 60; step += 1) {
        let stored = startingState(passed, random());
        const oddWrite = random() < 0.1 ? Math.floor(random() * ODD_WRITES.length) : -1;
        if (oddWrite >= 0) stored = deepFreeze(ODD_WRITES[oddWrite](stored, pick, fresh));
        let state = stored;
        const edits: number[] = [];
        for (let count = 1 + Math.floor(random() * 3); count > 0; count -= 1) {
          edits.push(Math.floor(random() * EDITS.length));
          state = EDITS[edits.at(-1) as number](state, pick, fresh);
        }
        deepFreeze(state);
        const expected = outcomeOf((candidate) => checkWorkspaceState(candidate, undefined, stored), state);
        fullCheck.mockClear();
        const outcome = outcomeOf((candidate) => checkChangedWorkspaceState(candidate, stored), state);
        expect(outcome, `seed ${seed}, step ${step}, odd write ${oddWrite}, edits ${edits.join(" ")}`).toBe(expected);
        if (outcome !== "passes") {
          counts.refusals += 1;
          continue;
        }
        counts.passes += 1;
        if (fullCheck.mock.calls.length === 0) counts.decidedAlone += 1;
        if (outcomeOf(checkWorkspaceState, state) !== "passes") {
          counts.excusingOdd += 1;
          if (fullCheck.mock.calls.length === 1) counts.excusingOddAlone += 1; // the call just above
        }
        passed.push(state);
      }
    }
    expect(counts.refusals).toBeGreaterThan(400);
    expect(counts.passes).toBeGreaterThan(400);
    expect(counts.decidedAlone).toBeGreaterThan(counts.passes / 3);
    expect(counts.excusingOdd).toBeGreaterThan(100);
    // What the last passing state set aside as stored is remembered: a save beside it needs no whole check.
    expect(counts.excusingOddAlone).toBeGreaterThan(counts.excusingOdd / 3);
  }, SEQUENCES_TIME_LIMIT_MS);
});

// A quoted request whose quotation is carried from another one reads that
// request's number, as a converted work order does.
function withCarriedQuotation(): State {
  const state = fixtureWorkspace() as State;
  const request = reduceWorkspace(state as WorkspaceState, "request", fixtureRequestForm(), OWNER) as JsonRecord;
  return deepFreeze({ ...state, requests: [request, { ...request, id: "carried", number: "OLD-0001", requestId: request.id }] });
}

describe("a request renumbered with its quotation", () => {
  it("refuses the state when a record carrying its quotation no longer matches it", () => {
    const before = withCarriedQuotation();
    expect(checkChangedWorkspaceState(before)).toBe(before);
    const [request, carried] = records(before, "requests");
    const renumbered = { ...request, number: "REQ-0777", quotation: { ...(request.quotation as JsonRecord), number: "QTN-0777" } };
    const after = deepFreeze({ ...before, requests: [renumbered, carried] });
    expect(() => checkWorkspaceState(after)).toThrow("Invalid Saved Quotation.");
    expect(() => checkChangedWorkspaceState(after)).toThrow("Invalid Saved Quotation.");
  });
});

describe("a client added with or without a number", () => {
  // The last client of the fixture, numbered " ", then one more client.
  const withSpaceNumber = () => {
    const state = roundTrip(richWorkspace()) as State;
    const clients = records(state, "clients");
    return deepFreeze({ ...state, clients: [...clients.slice(0, -1), { ...clients.at(-1), number: " " }] });
  };
  const rows: Array<[name: string, number: unknown, outcome: string]> = [
    ["without a number, as a customer typed on a request", undefined, "passes"],
    ["with an empty number", "", "passes"],
    ["with a number of its own", "CLT-0777", "passes"],
    ["with another client's number", "CLT-0001", "Duplicate Profile IDs."],
    ["with the same blank number as another client", " ", "Duplicate Profile IDs."],
  ];

  it.each(rows)("%s", (_name, number, outcome) => {
    const before = withSpaceNumber();
    expect(checkChangedWorkspaceState(before)).toBe(before);
    const client = { ...records(before, "clients")[0], id: "typed", number, passId: undefined };
    const after = deepFreeze({ ...before, clients: [...records(before, "clients"), client] });
    expect(outcomeOf(checkWorkspaceState, after)).toBe(outcome);
    fullCheck.mockClear();
    expect(outcomeOf(checkChangedWorkspaceState, after)).toBe(outcome);
    if (outcome === "passes") expect(fullCheck).not.toHaveBeenCalled();
  });
});

describe("a client added beyond the people limit", () => {
  it("refuses the state as the whole-state check does", () => {
    const state = fixtureWorkspace() as State;
    const client = records(state, "clients")[0];
    const numbered = (i: number) => ({ ...client, id: `client-${i}`, number: `CLT-${String(i + 1).padStart(5, "0")}` });
    const full = deepFreeze({ ...state, clients: Array.from({ length: MAX_PEOPLE_RECORDS }, (_, i) => (i === 0 ? client : numbered(i))) });
    expect(checkChangedWorkspaceState(full)).toBe(full);
    const beyond = deepFreeze({ ...full, clients: [...records(full, "clients"), numbered(MAX_PEOPLE_RECORDS)] });
    expect(() => checkWorkspaceState(beyond)).toThrow("Invalid People Records.");
    expect(() => checkChangedWorkspaceState(beyond)).toThrow("Invalid People Records.");
  });
});

describe("the tables kept with the last state that passed", () => {
  const replaced = (state: State, list: string, index: number, record: JsonRecord) =>
    deepFreeze({ ...state, [list]: records(state, list).map((item, i) => (i === index ? record : item)) });
  const added = (state: State, list: string, record: JsonRecord) => deepFreeze({ ...state, [list]: [...records(state, list), record] });
  const rich = () => deepFreeze(roundTrip(richWorkspace()) as State);

  // Each row gives up a value in one step and takes it again in the next: the
  // next step is decided without the whole-state check only if the tables
  // forgot the record that held it.
  const rows: Array<[name: string, steps: () => State[]]> = [
    ["an order number given up, then taken by a new order", () => {
      const start = rich();
      const order = records(start, "orders")[0];
      const renumbered = replaced(start, "orders", 0, { ...order, number: "WO-0900" });
      return [start, renumbered, added(renumbered, "orders", { ...order, id: "new-order" })];
    }],
    ["an occurrence given up, then taken by a new order", () => {
      const start = rich();
      const index = records(start, "orders").findIndex((order) => !isBlank(order.occurrence));
      const order = records(start, "orders")[index];
      const moved = replaced(start, "orders", index, { ...order, occurrence: "2030-01-31" });
      return [start, moved, added(moved, "orders", { ...order, id: "new-order", number: "WO-0901" })];
    }],
    ["a request that no longer carries a quotation, then the request it carried renumbered", () => {
      const start = withCarriedQuotation();
      const [request, carried] = records(start, "requests");
      const uncarried = replaced(start, "requests", 1, { ...carried, requestId: undefined, quotation: { ...(carried.quotation as JsonRecord), number: "QTN-0001" } });
      const renumbered = { ...request, number: "REQ-0777", quotation: { ...(request.quotation as JsonRecord), number: "QTN-0777" } };
      return [start, uncarried, replaced(uncarried, "requests", 0, renumbered)];
    }],
  ];

  it.each(rows)("%s", (_name, steps) => {
    const states = steps();
    for (const state of states) expect(outcomeOf(checkWorkspaceState, state)).toBe("passes");
    for (const state of states) {
      fullCheck.mockClear();
      expect(checkChangedWorkspaceState(state)).toBe(state);
    }
    expect(fullCheck).not.toHaveBeenCalled();
  });
});
