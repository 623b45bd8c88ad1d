import { describe, expect, it } from "vitest";
import { buildAttendanceEntry } from "../people/attendance";
import { buildEmployee } from "../people/employees";
import type { Employee } from "../state/storedRecords";
import { outcomeOf } from "../values/outcome.fixture";
import type { JsonRecord } from "../values/json";
import { checkPeopleCatalog, peopleCatalog, type PeopleCatalog } from "../people/peopleCatalog";
import { buildProduct, checkProductCatalog, type Product } from "../catalogs/products";
import { checkServiceCatalog, type Service } from "../catalogs/services";
import { storedWorkspace } from "../workspace/storedWorkspace.fixture";
import { act } from "../workspace/workflow.fixture";
import { fixtureRequestForm, fixtureWorkspace } from "../workspace/workspace.fixture";
import { checkChangedWorkspaceState } from "../workspace/workspaceChangeCheck";
import { checkWorkspaceState } from "../workspace/workspaceCheck";
import type { WorkspaceState } from "../state/workspaceState";

// What another tool may write where the program keeps an amount.
const ODD_AMOUNTS: unknown[] = [1.5, "1.5", "250000", -1, "", Number.NaN, Number.MAX_SAFE_INTEGER + 2, { cents: 1 }];

type OddWrite = (record: JsonRecord, odd: unknown) => JsonRecord;

const withLine = (order: JsonRecord, fields: JsonRecord) => ({ ...order, materialLines: [{ ...(order.materialLines as JsonRecord[])[0], ...fields }] });

// Where another tool writes the odd amount, and what the check says of that
// record once a save changes it without mending the amount.
const ODD_RECORDS: Array<[name: string, list: keyof WorkspaceState, id: (state: WorkspaceState) => unknown, write: OddWrite, refusal: string]> = [
  ["a request's service charge", "requests", (state) => state.requests[1].id, (request, odd) => ({ ...request, serviceChargeCents: odd }), "Invalid saved service calculation."],
  ["a work order's line quantity", "orders", (state) => state.orders[0].id, (order, odd) => withLine(order, { quantityMillis: odd }), "Product 1 Quantity Of WO-0001 Is Not A Valid Quantity. Open The Work Order And Save It To Correct It."],
  ["a work order's line purchase cost", "orders", (state) => state.orders[0].id, (order, odd) => withLine(order, { purchaseCostCents: odd }), "Product 1 Purchase Cost Of WO-0001 Is Not A Valid Amount. Open The Work Order And Save It To Correct It."],
  ["a work order's equipment charge", "orders", (state) => state.orders[0].id, (order, odd) => ({ ...order, equipmentChargeCents: odd }), "Equipment Charge Of WO-0001 Is Not A Valid Amount. Open The Work Order And Save It To Correct It."],
  ["an employee's hourly cost", "employees", () => "emp", (employee, odd) => ({ ...employee, hourlyLaborCostCents: odd }), "Invalid Employee Hourly Labor Cost."],
  ["a product's price", "products", () => "gas", (product, odd) => ({ ...product, unitPriceCents: odd }), "Selling Price Of PRD-0001 Refrigerant Is Not A Valid Amount. Open The Product And Save It To Correct It."],
  ["a stock product's stock", "products", () => "pipe", (product, odd) => ({ ...product, availableStockMillis: odd }), "Available Stock Of PRD-0003 Copper Pipe Is Not A Valid Quantity. Open Update Stock And Save It To Correct It."],
  ["a day's hourly rate", "attendance", () => "day", (entry, odd) => ({ ...entry, rateCents: odd }), "Invalid Attendance Hours Or Rate."],
];

// The record of a list replaced, as another tool's write or a save leaves it.
function replaced(state: WorkspaceState, list: keyof WorkspaceState, id: unknown, change: (record: JsonRecord) => JsonRecord): WorkspaceState {
  const records = state[list] as JsonRecord[];
  return { ...state, [list]: records.map((record) => (record.id === id ? change(record) : record)) };
}

// Both roads of the check, given the state the save started from, and the check of the state alone.
function outcomes(state: WorkspaceState, stored: WorkspaceState): string[] {
  return [
    outcomeOf(() => checkWorkspaceState(state, undefined, stored)),
    outcomeOf(() => checkChangedWorkspaceState(state, stored)),
    outcomeOf(() => checkWorkspaceState(state)),
  ];
}

const QUARTERLY = { collection: "maintenance", data: { name: "Quarterly", clientId: "cl", serviceId: "svc", interval: "30", nextDue: "2025-01-31" } };

describe.each(ODD_RECORDS)("a save beside %s another tool stored as no amount", (_name, list, idOf, write, refusal) => {
  it.each(ODD_AMOUNTS)("is taken while that record is left as stored, and refused once it changes it (%j)", (odd) => {
    const clean = storedWorkspace();
    const id = idOf(clean);
    const stored = replaced(clean, list, id, (record) => write(record, odd));
    expect(outcomeOf(() => checkWorkspaceState(stored))).toBe(refusal);

    const state = { ...stored };
    const plan = act(state, "save", QUARTERLY);
    expect(state.maintenance).toContain(plan);
    expect((state[list] as JsonRecord[]).find((record) => record.id === id)).toBe((stored[list] as JsonRecord[]).find((record) => record.id === id));

    const changed = replaced(stored, list, id, (record) => ({ ...record, note: "Changed" }));
    expect(outcomes(changed, stored)).toEqual([refusal, refusal, refusal]);
    // The record as the native side gives it back holds the same data.
    if (Number.isNaN(odd)) return;
    const copied = replaced(stored, list, id, (record) => JSON.parse(JSON.stringify(record)) as JsonRecord);
    expect(outcomes(copied, stored).slice(0, 2)).toEqual(["passes", "passes"]);
  });
});

describe("a request left as stored with a service charge that is no amount", () => {
  const stored = () => {
    const clean = storedWorkspace();
    return replaced(clean, "requests", clean.requests[1].id, (request) => ({ ...request, serviceChargeCents: -1 }));
  };

  it.each<[string, (state: WorkspaceState) => WorkspaceState, string]>([
    ["still names only records there are", (state) => ({ ...state, employees: state.employees.filter((employee) => employee.id !== "cctv") }), "Choose a valid employee"],
    ["still keeps its number its own", (state) => ({ ...state, requests: [...state.requests, { ...state.requests[0], quoteVersion: undefined, id: "copy", number: state.requests[1].number }] }), "Invalid record numbers"],
  ])("%s", (_name, change, refusal) => {
    const before = stored();
    expect(outcomes(change(before), before).slice(0, 2)).toEqual([refusal, refusal]);
  });

  it("is held to no rule of its own, whatever else of it is odd, and to every rule once a save changes it", () => {
    const odd = stored();
    const before = replaced(odd, "requests", odd.requests[1].id, (request) => ({ ...request, issue: " " }));
    expect(outcomes({ ...before }, before).slice(0, 2)).toEqual(["passes", "passes"]);
    const changed = replaced(before, "requests", odd.requests[1].id, (request) => ({ ...request, note: "Changed" }));
    expect(outcomes(changed, before).slice(0, 2)).toEqual(["Invalid saved service calculation.", "Invalid saved service calculation."]);
  });

  it("is mended after a work order beside it, each save taken while the other is still odd", () => {
    const odd = stored();
    const state = replaced(odd, "orders", odd.orders[0].id, (order) => withLine(order, { quantityMillis: 1.5 }));
    expect(outcomeOf(() => checkWorkspaceState(state))).toBe("Product 1 Quantity Of WO-0001 Is Not A Valid Quantity. Open The Work Order And Save It To Correct It.");
    const order = state.orders[0];
    const draft = (order.materialLines as JsonRecord[]).map((row) => ({ ...row, quantity: "2", unitPrice: "2500" }));
    expect(act(state, "save", { collection: "orders", data: { id: order.id, materialDraft: draft } }).materialLines).toMatchObject([{ quantityMillis: 2000 }]);
    expect(outcomeOf(() => checkWorkspaceState(state))).toBe("Invalid saved service calculation.");
    const request = state.requests[1];
    expect(act(state, "request", fixtureRequestForm({ id: request.id, issue: "Compressor trips", employeeId: "cctv" })).serviceChargeCents).toBe(225000);
    expect(outcomeOf(() => checkWorkspaceState(state))).toBe("passes");
  });
});

// A profile saved through the employee editor, so the people check reads its form.
const profiled = buildEmployee(
  { name: "Kavi Silva", email: "kavi@lankacool.lk", nic: "199512345678", gender: "Male", phone: "771234567", addressLine1: "11A, Main Road", city: "Dehiwala", postalCode: "10350", roles: ["Technician"], skills: [], hourlyLaborCost: "1500", profilePhoto: "" },
  null,
  [],
  {},
);

function storedPeople(employee: JsonRecord, attendance: JsonRecord[] = []): PeopleCatalog {
  const owner: Employee = { id: "owner", number: "EMP-0002", name: "Owner", role: "Owner" };
  return peopleCatalog({ clients: [], employees: [employee as Employee, owner], attendance: attendance as never, roles: ["Owner", "Technician"] });
}

const dayOf = (employee: JsonRecord, rate: unknown): JsonRecord => ({
  ...buildAttendanceEntry({ employeeId: employee.id, date: "2025-03-10", status: "Present", checkIn: "08:00", checkOut: "16:00" }, employee as Employee),
  id: "day",
  rateCents: rate,
});

const stockProducts = (): Product[] => {
  const pipe = buildProduct({ name: "Copper Pipe", description: "Half-inch pipe", unitOfMeasure: "Metre", sellingPrice: "450", availableStock: "10" }, null, []);
  return [pipe, buildProduct({ name: "Cable", description: "Twin core", unitOfMeasure: "Metre", sellingPrice: "120" }, null, [pipe])];
};

// A catalog saved whole by its screen: the first record of `list` holds the
// odd amount; the save changes another record, or that one.
const CATALOGS: Array<[name: string, stored: (odd: unknown) => JsonRecord, list: string, check: (catalog: unknown, stored: JsonRecord) => unknown, refusal: string]> = [
  [
    "services, one with a fee",
    (odd) => ({ services: fixtureWorkspace().services.map((service, i) => (i === 0 ? { ...service, standardFeeCents: odd } : service)) }),
    "services",
    (catalog, stored) => checkServiceCatalog((catalog as JsonRecord).services, stored.services as Service[]),
    "Standard Fee Of SRV-0001 AC Repair Is Not A Valid Amount. Open The Service And Save It To Correct It.",
  ],
  [
    "products, one with a stock",
    (odd) => ({ products: stockProducts().map((product, i) => (i === 0 ? { ...product, availableStockMillis: odd } : product)) }),
    "products",
    (catalog, stored) => checkProductCatalog((catalog as JsonRecord).products, stored.products as Product[], true),
    "Available Stock Of PRD-0001 Copper Pipe Is Not A Valid Quantity. Open Update Stock And Save It To Correct It.",
  ],
  [
    "people, an employee with an hourly cost",
    (odd) => storedPeople({ ...profiled, hourlyLaborCostCents: odd }) as unknown as JsonRecord,
    "employees",
    (catalog, stored) => checkPeopleCatalog(catalog as PeopleCatalog, stored as Partial<PeopleCatalog>),
    `Hourly Labor Cost Of ${profiled.number} Kavi Silva Is Not A Valid Amount. Open The Employee And Save It To Correct It.`,
  ],
  [
    "people, a day with an hourly rate",
    (odd) => storedPeople(profiled, [dayOf(profiled, odd)]) as unknown as JsonRecord,
    "attendance",
    (catalog, stored) => checkPeopleCatalog(catalog as PeopleCatalog, stored as Partial<PeopleCatalog>),
    "Invalid Attendance Hours Or Rate.",
  ],
];

describe.each(CATALOGS)("a save of the %s another tool stored as no amount", (_name, storedOf, list, check, refusal) => {
  const withRecord = (catalog: JsonRecord, member: string, index: number, change: (record: JsonRecord) => JsonRecord) => ({
    ...catalog,
    [member]: (catalog[member] as JsonRecord[]).map((record, i) => (i === index ? change(record) : record)),
  });
  const otherList = list === "attendance" ? "employees" : list;

  it.each(ODD_AMOUNTS)("is taken when it changes another record, and refused when it changes that one (%j)", (odd) => {
    const stored = storedOf(odd);
    const renamed = withRecord(stored, otherList, 1, (record) => ({ ...record, updatedAt: "2025-03-11T00:00:00.000Z" }));
    expect(outcomeOf(() => check(renamed, stored))).toBe("passes");
    const touched = withRecord(stored, list, 0, (record) => ({ ...record, updatedAt: "2025-03-11T00:00:00.000Z" }));
    expect(outcomeOf(() => check(touched, stored))).toBe(refusal);
  });
});
