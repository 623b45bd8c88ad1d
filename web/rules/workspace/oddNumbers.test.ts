import { describe, expect, it } from "vitest";
import { clockInOut, storedStandardMinutes } from "../people/attendance";
import type { Employee } from "../state/storedRecords";
import { outcomeOf } from "../values/outcome.fixture";
import type { JsonRecord } from "../values/json";
import { checkPeopleCatalog, peopleCatalog, type PeopleState } from "../people/peopleCatalog";
import { buildService, migrateServices, type Service } from "../catalogs/services";
import { ODD_VALUES, storedWorkspace } from "./storedWorkspace.fixture";
import { act, withPlan, withRequest } from "./workflow.fixture";
import { fixtureRequestForm } from "./workspace.fixture";
import { checkChangedWorkspaceState } from "./workspaceChangeCheck";
import { checkWorkspaceState } from "./workspaceCheck";
import type { WorkspaceState } from "../state/workspaceState";


const WORK_ORDER = "Open The Work Order And Save It To Correct It.";

type Write = (record: JsonRecord, value: unknown) => JsonRecord;

const firstLine = (order: JsonRecord): JsonRecord => (order.materialLines as JsonRecord[])[0];
const withLine = (order: JsonRecord, fields: JsonRecord): JsonRecord => ({ ...order, materialLines: [{ ...firstLine(order), ...fields }] });
const WARRANTY = { months: 12, provider: "Maker", terms: "Parts" };
const withAgreedWarranty = (order: JsonRecord, months: unknown): JsonRecord => {
  const [line] = order.productLines as JsonRecord[];
  return { ...order, productLines: [{ ...line, warranty: { ...WARRANTY, months } }] };
};
const visit = (duration: unknown): JsonRecord => ({ date: "2025-03-10", time: "09:00", duration });

// Each kind of stored number in a record: the list and the record, how a
// value is written there, a sound value, which odd values the kind takes after
// all (0 where it counts from 0, a fraction where it keeps decimals, a decimal
// text where earlier versions kept one), and what a save that changes the
// record without mending it says, unless another rule speaks first.
interface Kind {
  kind: string;
  list: keyof WorkspaceState;
  id: (state: WorkspaceState) => unknown;
  write: Write;
  sound: unknown;
  takes: readonly unknown[];
  refusal: string;
  otherRefusals?: ReadonlyArray<[odd: unknown, refusal: string]>;
}

const KINDS: Kind[] = [
  {
    kind: "an order's labour hours", list: "orders", id: (s) => s.orders[0].id, write: (order, labor) => ({ ...order, labor }), sound: 2.5, takes: [-0, "90", 1.5],
    refusal: `Labor Hours Of WO-0001 Is Not A Valid Number. ${WORK_ORDER}`,
  },
  {
    kind: "an order's equipment charge", list: "orders", id: (s) => s.orders[0].id, write: (order, cents) => ({ ...order, equipmentChargeCents: cents }), sound: 0, takes: [-0],
    refusal: `Equipment Charge Of WO-0001 Is Not A Valid Amount. ${WORK_ORDER}`,
  },
  {
    kind: "an order's product quantity", list: "orders", id: (s) => s.orders[0].id, write: (order, millis) => withLine(order, { quantityMillis: millis }), sound: 2000, takes: [],
    refusal: `Product 1 Quantity Of WO-0001 Is Not A Valid Quantity. ${WORK_ORDER}`, otherRefusals: [[-0, "Invalid Material Total."]],
  },
  {
    kind: "an order's visit duration", list: "orders", id: (s) => s.orders[0].id, write: (order, minutes) => ({ ...order, ...visit(minutes) }), sound: 90, takes: [1.5],
    refusal: `Visit Duration Of WO-0001 Is Not A Valid Duration. ${WORK_ORDER}`,
  },
  {
    kind: "an order's part quantity", list: "orders", id: (s) => s.orders[0].id, write: (order, quantity) => ({ ...order, parts: [{ name: "Filter", quantity }] }), sound: 2, takes: ["90", 1.5],
    refusal: `Part 1 Quantity Of WO-0001 Is Not A Valid Quantity. ${WORK_ORDER}`,
  },
  {
    kind: "an order's agreed warranty months", list: "orders", id: (s) => s.orders[0].id, write: (order, months) => withAgreedWarranty(order, months), sound: 12, takes: [],
    refusal: `Product 1 Warranty Of WO-0001 Is Not A Valid Duration. ${WORK_ORDER}`,
  },
  {
    kind: "an order's product warranty months", list: "orders", id: (s) => s.orders[0].id, write: (order, months) => withLine(order, { warranty: { ...WARRANTY, months } }), sound: 12, takes: [],
    refusal: `Product 1 Warranty Of WO-0001 Is Not A Valid Duration. ${WORK_ORDER}`,
  },
  {
    kind: "a plan's interval", list: "maintenance", id: (s) => s.maintenance[0].id, write: (plan, interval) => ({ ...plan, interval }), sound: 30, takes: [],
    refusal: "Repeat Interval Of Quarterly Is Not A Valid Interval. Open The Maintenance Plan And Save It To Correct It.",
  },
  {
    kind: "a service's price", list: "services", id: (s) => s.services[0].id, write: (service, price) => ({ ...service, price }), sound: 4500, takes: [-0, 1.5],
    refusal: "Price Of SRV-0001 AC Repair Is Not A Valid Amount. Open The Service And Save It To Correct It.",
  },
  {
    kind: "a service's duration", list: "services", id: (s) => s.services[0].id, write: (service, duration) => ({ ...service, duration }), sound: 90, takes: [1.5],
    refusal: "Duration Of SRV-0001 AC Repair Is Not A Valid Duration. Open The Service And Save It To Correct It.",
  },
  {
    kind: "a product's stock revision", list: "products", id: () => "pipe", write: (product, revision) => ({ ...product, stockRevision: revision }), sound: 1, takes: [-0],
    refusal: "Invalid Stock Revision.",
  },
  {
    kind: "a quotation's revision", list: "requests", id: (s) => s.requests[0].id,
    write: (request, revision) => ({ ...request, quotation: { ...(request.quotation as JsonRecord), revision } }), sound: 1, takes: [],
    refusal: "Invalid Saved Quotation.",
  },
  {
    kind: "a day's worked minutes", list: "attendance", id: () => "day", write: (entry, minutes) => ({ ...entry, totalMinutes: minutes }), sound: 480, takes: [],
    refusal: "Invalid Attendance Hours Or Rate.",
  },
];

function replaced(state: WorkspaceState, list: keyof WorkspaceState, id: unknown, change: (record: JsonRecord) => JsonRecord): WorkspaceState {
  return { ...state, [list]: (state[list] as JsonRecord[]).map((record) => (record.id === id ? change(record) : record)) };
}

// The whole-state check and the check of what changed, given the state the save started from.
const outcomes = (state: WorkspaceState, stored: WorkspaceState) => [
  outcomeOf(() => checkWorkspaceState(state, undefined, stored)),
  outcomeOf(() => checkChangedWorkspaceState(state, stored)),
];

describe.each(KINDS)("$kind stored as what is no such number", ({ list, id, write, sound, takes, refusal, otherRefusals = [] }) => {
  it.each(ODD_VALUES)("%s: blocks no other save and no restore, refuses the record's own save naming it, and is mended by a sound one", (_name, odd) => {
    const clean = storedWorkspace();
    const recordId = id(clean);
    expect(outcomes(replaced(clean, list, recordId, (record) => write(record, sound)), clean)).toEqual(["passes", "passes"]);
    const stored = replaced(clean, list, recordId, (record) => write(record, odd));
    const taken = takes.some((value) => Object.is(value, odd));

    const state = { ...stored };
    expect(act(state, "request", fixtureRequestForm({ issue: "Compressor trips" }))).toMatchObject({ issue: "Compressor trips" });
    expect(outcomeOf(() => checkWorkspaceState(stored, undefined, stored))).toBe("passes");

    const ownSave = replaced(stored, list, recordId, (record) => ({ ...record, note: "Changed" }));
    const expected = taken ? "passes" : (otherRefusals.find(([value]) => Object.is(value, odd))?.[1] ?? refusal);
    expect(outcomes(ownSave, stored)).toEqual([expected, expected]);

    const mended = replaced(stored, list, recordId, (record) => ({ ...write(record, sound), note: "Changed" }));
    expect(outcomes(mended, stored)).toEqual(["passes", "passes"]);
  });
});

describe("settings stored as what is no such number", () => {
  const MEMBERS: Array<[name: string, write: (state: WorkspaceState, value: unknown) => WorkspaceState, sound: unknown, refusal: string]> = [
    ["the text size", (state, zoom) => ({ ...state, settings: { ...state.settings, zoom } as never }), 100, "Text size must be 80–140%"],
    ["the regular workday", (state, minutes) => ({ ...state, attendanceStandardMinutes: minutes as number }), 480, "Regular Workday Must Be Between 0.5 And 24 Hours."],
  ];

  describe.each(MEMBERS)("%s", (_name, write, sound, refusal) => {
    it.each(ODD_VALUES)(
      "%s: blocks no save that leaves it, is refused once a save writes it, and is mended by a sound one",
      (_value, odd) => {
        const clean = storedWorkspace();
        const stored = write(clean, odd);
        const state = { ...stored };
        expect(act(state, "request", fixtureRequestForm({ issue: "Compressor trips" }))).toMatchObject({ issue: "Compressor trips" });
        const renamed = { ...stored, settings: { ...stored.settings, name: "Cool Air Lanka" } };
        expect(outcomes(renamed, stored)).toEqual(["passes", "passes"]);
        expect(outcomes(stored, clean)).toEqual([refusal, refusal]);
        expect(outcomes(write(stored, sound), stored)).toEqual(["passes", "passes"]);
      },
    );
  });
});

describe("a service's figures copied into a new work order", () => {
  const SERVICE_PRICE_TAKES = [-0, 1.5];
  it.each(ODD_VALUES.filter(([, value]) => !SERVICE_PRICE_TAKES.some((taken) => Object.is(taken, value))))(
    "%s is never rounded into the rate a request freezes: the request is refused naming the service",
    (_name, odd) => {
      const state = storedWorkspace();
      state.services = state.services.map((service, index) => (index === 0 ? { ...service, price: odd, versions: undefined } : service));
      const before = JSON.stringify(state.requests);
      expect(outcomeOf(() => act(state, "request", fixtureRequestForm({ issue: "Compressor trips" })))).toBe(
        "Price Of SRV-0001 AC Repair Is Not A Valid Amount. Open The Service And Save It To Correct It.",
      );
      expect(JSON.stringify(state.requests)).toBe(before);
    },
  );

  it.each(ODD_VALUES.filter(([, value]) => !Object.is(value, -0) && value !== 1.5))("%s is never copied: the order takes none for the price and the default length", (_name, odd) => {
    const { state } = withRequest(undefined, { productProvider: "customer" });
    state.services = state.services.map((service, index) => (index === 0 ? { ...service, price: odd, duration: odd } : service));
    const { plan } = withPlan({}, state);
    const generated = act(state, "generate", { id: plan.id });
    const order = (state.orders as JsonRecord[]).find((candidate) => candidate.occurrence !== undefined && candidate.occurrence !== null) ?? generated;
    expect(order.price).toBeNull();
    expect(order.duration).toBe(60);
  });
});

describe("a clock-in beside a stored regular workday that is no number of minutes", () => {
  it.each(ODD_VALUES)("%s: the day is clocked at the workday the panel shows, and the people save is taken", (_name, odd) => {
    const state = { ...storedWorkspace(), attendanceStandardMinutes: odd as number, attendance: [] };
    const technician = state.employees.find((employee) => employee.id === "emp") as Employee;
    const workday = storedStandardMinutes(state.attendanceStandardMinutes);
    const entry = clockInOut([], technician, "in", Date.parse("2025-03-10T03:00:00Z"), workday);
    expect([workday, entry.standardMinutes]).toEqual([480, 480]);
    const stored = peopleCatalog(state as PeopleState);
    expect(outcomeOf(() => checkPeopleCatalog(peopleCatalog({ ...state, attendance: [entry] } as PeopleState), stored))).toBe("passes");
  });
});

describe("a request line whose stored warranty holds months that are no warranty's", () => {
  const INVERTER = [{ id: "row1", productId: "inv", custom: false, quantity: "1", unitPrice: "90000" }];
  const withLineMonths = (state: WorkspaceState, id: unknown, months: unknown): WorkspaceState =>
    replaced(state, "requests", id, (request) => {
      const [line] = request.productLines as JsonRecord[];
      return { ...request, productLines: [{ ...line, warranty: { ...(line.warranty as JsonRecord), months } }] };
    });

  it.each(ODD_VALUES)("%s: the request's next save takes the product's warranty again, and odd months of the product are refused naming it", (_name, odd) => {
    const clean = storedWorkspace();
    const form = fixtureRequestForm({ issue: "Inverter trips", productLines: INVERTER });
    const request = act(clean, "request", form);
    const state = withLineMonths(clean, request.id, odd);
    const saved = act(state, "request", { ...form, id: request.id, issue: "Inverter trips at night" });
    expect((saved.productLines as JsonRecord[])[0].warranty).toMatchObject({ months: 12 });

    const oddProduct = withLineMonths(replaced(state, "products", "inv", (product) => ({ ...product, warrantyMonths: odd })), request.id, odd);
    expect(outcomeOf(() => act(oddProduct, "request", { ...form, id: request.id, issue: "Inverter trips again" }))).toBe(
      "Warranty Of PRD-0002 Inverter Is Not A Valid Duration. Open The Product And Save It To Correct It.",
    );
  });
});

describe("a service written before the catalog kept fees, with a price that is no amount", () => {
  const SERVICE_PRICE_TAKES = [-0, 1.5];
  it.each(ODD_VALUES.filter(([, value]) => !SERVICE_PRICE_TAKES.some((taken) => Object.is(taken, value))))(
    "%s is upgraded to no fee, never a rounding of it, keeps the price as stored, and is mended by a fee typed in its editor",
    (_name, odd) => {
      const [upgraded] = migrateServices([{ id: "old", name: "Old", duration: 45, price: odd } as Service]);
      expect(upgraded).toMatchObject({ number: "SRV-0001", standardFeeCents: null, estimatedDuration: 45 });
      expect(Object.is(upgraded.price, odd)).toBe(true);
      // Every action reads the services upgraded, so an unrelated save beside it is taken.
      const state = storedWorkspace();
      state.services = migrateServices([...(state.services as Service[]), { id: "old", name: "Old", duration: 45, price: odd } as Service]);
      expect(act(state, "request", fixtureRequestForm({ issue: "Compressor trips" }))).toMatchObject({ issue: "Compressor trips" });
      const mended = buildService({ name: upgraded.name, standardFee: "12.35" }, upgraded, [upgraded]);
      expect([mended.standardFeeCents, mended.price, mended.versions?.map((version) => version.basePriceCents)]).toEqual([1235, 12.35, [1235]]);
    },
  );
});
