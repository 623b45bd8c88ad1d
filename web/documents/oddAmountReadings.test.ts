// Every rule that reads a stored amount, given each value another tool may
// write where the program keeps one: nothing is computed from such a value,
// copied from it into another record or written in its place, and a step that
// needs it is refused with the record, the field and where to correct it.
import { describe, expect, it } from "vitest";
import { attendancePayout, buildAttendanceEntry, clockInOut } from "../rules/people/attendance";
import type { AttendanceEntry, Employee } from "../rules/state/storedRecords";
import { invoicePdfRefusal, quotationPdfRefusal } from "../rules/orders/documentAmounts";
import { failureMessage } from "../rules/values/failure";
import type { JsonRecord } from "../rules/values/json";
import { materialProfit } from "../rules/orders/materials";
import { holdsOddAmount, type AmountFamily } from "../rules/values/oddAmounts";
import { materialLinesToForm } from "../rules/catalogs/productLines";
import { act, saveOrder, withOrder, withRequest } from "../rules/workspace/workflow.fixture";
import { fixtureRequestForm, localDateIn } from "../rules/workspace/workspace.fixture";
import { checkChangedWorkspaceState } from "../rules/workspace/workspaceChangeCheck";
import { checkWorkspaceState } from "../rules/workspace/workspaceCheck";
import type { WorkspaceState } from "../rules/state/workspaceState";
import { toCsv } from "./reports/reportCsv";
import { reportRows, type ReportCategory } from "./reports/reportRows";

const ODD_AMOUNTS: unknown[] = [
  1.5, "1.5", "1500", "0x3D090", "1e6", -1, -250000, "", [], [5000], true, { cents: 1 },
  Number.NaN, Number.POSITIVE_INFINITY, Number.NEGATIVE_INFINITY, 9_000_000_000_001, Number.MAX_SAFE_INTEGER + 2,
];

const FAMILIES: AmountFamily[] = ["employees", "attendance", "products", "services", "requests", "orders"];
const NOW = Date.parse("2025-03-10T04:30:00Z");

// The records a step made or changed that hold, where the program keeps an amount, a value that is not one.
function oddWritten(before: WorkspaceState, after: WorkspaceState): string[] {
  return FAMILIES.flatMap((family) => {
    const kept = new Set(before[family] as JsonRecord[]);
    return (after[family] as JsonRecord[]).filter((record) => !kept.has(record) && holdsOddAmount(family, record)).map((record) => `${family} ${String(record.id)}`);
  });
}

// Runs a step that must be refused, and shows that it left the state as it was.
function refusal(state: WorkspaceState, step: () => unknown): string {
  const before = { ...state };
  try {
    step();
  } catch (error) {
    for (const key of Object.keys(before) as Array<keyof WorkspaceState>) expect(state[key]).toBe(before[key]);
    return failureMessage(error);
  }
  return "taken";
}

// Runs a step that must be taken, and shows that it wrote nothing odd and that the whole-state check takes it.
function taken<T>(state: WorkspaceState, step: () => T): T {
  const before = { ...state };
  const result = step();
  expect(oddWritten(before, state)).toEqual([]);
  expect(() => checkWorkspaceState(state, undefined, before)).not.toThrow();
  return result;
}

// Another tool's write: the record of a list replaced by a changed copy.
function written(state: WorkspaceState, list: keyof WorkspaceState, id: unknown, change: (record: JsonRecord) => JsonRecord): void {
  (state as unknown as Record<string, JsonRecord[]>)[list] = (state[list] as JsonRecord[]).map((record) => (record.id === id ? change(record) : record));
}

const withFirst = (list: unknown, fields: JsonRecord): JsonRecord[] => (list as JsonRecord[]).map((item, i) => (i === 0 ? { ...item, ...fields } : item));
const productOf = (state: WorkspaceState, id: string) => state.products.find((product) => product.id === id) as JsonRecord;
const orderOf = (state: WorkspaceState, id: unknown) => state.orders.find((order) => order.id === id) as JsonRecord;
const fieldsOf = (state: WorkspaceState, category: ReportCategory): Array<Record<string, string | undefined>> =>
  reportRows(state, category, NOW).map((row) => ({ amount: row.amount, quantity: row.quantity, ...Object.fromEntries(row.fields) }));

// A work order made from a quoted request, holding 2 kg of the tracked refrigerant (3 kg left in stock).
function orderHoldingStock(): { state: WorkspaceState; order: JsonRecord } {
  const { state, order } = withOrder();
  expect(productOf(state, "gas").availableStockMillis).toBe(3000);
  return { state, order };
}

// That order with its line at a new quantity, as the editor sends it.
const withQuantity = (order: JsonRecord, quantity: string) => ({ id: order.id, materialDraft: materialLinesToForm(order).map((row) => ({ ...row, quantity })) });

function completedOrder(): { state: WorkspaceState; order: JsonRecord } {
  const { state, order } = withOrder();
  saveOrder(state, { id: order.id, date: localDateIn(-1), time: "10:00", employeeId: "emp", status: "Scheduled" });
  return { state, order: saveOrder(state, { id: order.id, status: "Completed" }) };
}

const technician = (state: WorkspaceState, fields: JsonRecord = {}): Employee => ({ ...(state.employees.find((employee) => employee.id === "emp") as Employee), ...fields });
const COST_REFUSAL = "Hourly Labor Cost Of EMP-0002 Sunil Is Not A Valid Amount. Open The Employee And Save It To Correct It.";
const STOCK_REFUSAL = "Available Stock Of PRD-0001 Refrigerant Is Not A Valid Quantity. Open Update Stock And Save It To Correct It.";

const READINGS: Array<[name: string, read: (odd: unknown) => void]> = [
  ["a product's stock, when a work order takes more of it: refused, naming the product", (odd) => {
    const { state, order } = orderHoldingStock();
    written(state, "products", "gas", (product) => ({ ...product, availableStockMillis: odd }));
    expect(refusal(state, () => saveOrder(state, withQuantity(order, "3")))).toBe(STOCK_REFUSAL);
  }],
  ["a product's stock, when a work order holding it is saved unchanged: left as it is", (odd) => {
    const { state, order } = orderHoldingStock();
    written(state, "products", "gas", (product) => ({ ...product, availableStockMillis: odd }));
    const product = productOf(state, "gas");
    expect(taken(state, () => saveOrder(state, { id: order.id, notes: "Bring a ladder" })).stockAllocations).toEqual([{ productId: "gas", quantityMillis: 2000, tracked: true }]);
    expect(productOf(state, "gas")).toBe(product);
  }],
  ["a work order's stock allocation, saved unchanged: read as what its lines hold, so no stock moves", (odd) => {
    const { state, order } = orderHoldingStock();
    written(state, "orders", order.id, (stored) => ({ ...stored, stockAllocations: withFirst(stored.stockAllocations, { quantityMillis: odd }) }));
    expect(taken(state, () => saveOrder(state, { id: order.id, notes: "Bring a ladder" })).stockAllocations).toEqual([{ productId: "gas", quantityMillis: 2000, tracked: true }]);
    expect(productOf(state, "gas").availableStockMillis).toBe(3000);
  }],
  ["a work order's stock allocation, when its line is reduced: the stock its lines held comes back", (odd) => {
    const { state, order } = orderHoldingStock();
    written(state, "orders", order.id, (stored) => ({ ...stored, stockAllocations: withFirst(stored.stockAllocations, { quantityMillis: odd }) }));
    taken(state, () => saveOrder(state, withQuantity(orderOf(state, order.id), "0.5")));
    expect(productOf(state, "gas").availableStockMillis).toBe(4500);
  }],
  ["a work order's stock allocation, when the order is cancelled: all it held comes back", (odd) => {
    const { state, order } = orderHoldingStock();
    written(state, "orders", order.id, (stored) => ({ ...stored, stockAllocations: withFirst(stored.stockAllocations, { quantityMillis: odd }) }));
    expect(taken(state, () => saveOrder(state, { id: order.id, status: "Cancelled" })).stockAllocations).toEqual([]);
    expect(productOf(state, "gas").availableStockMillis).toBe(5000);
  }],
  ["a product's purchase cost, taken onto a new request line and its work order: none is taken", (odd) => {
    const { state } = withRequest();
    written(state, "products", "gas", (product) => ({ ...product, purchaseCostCents: odd }));
    const request = taken(state, () => act(state, "request", fixtureRequestForm()));
    expect((request.productLines as JsonRecord[])[0].purchaseCostCents).toBeNull();
  }],
  ["a request line's purchase cost, when the request is converted: not carried into the order", (odd) => {
    const { state, request } = withRequest();
    written(state, "requests", request.id, (stored) => ({ ...stored, productLines: withFirst(stored.productLines, { purchaseCostCents: odd }) }));
    const order = taken(state, () => act(state, "convert", { id: request.id }));
    expect([(order.productLines as JsonRecord[])[0].purchaseCostCents, (order.materialLines as JsonRecord[])[0].purchaseCostCents]).toEqual([null, null]);
  }],
  ["a custom request line's purchase cost, when the request is converted: not carried into the order", (odd) => {
    const { state, request } = withRequest();
    written(state, "requests", request.id, (stored) => ({ ...stored, productLines: withFirst(stored.productLines, { custom: true, purchaseCostCents: odd }) }));
    const order = taken(state, () => act(state, "convert", { id: request.id }));
    expect([(order.productLines as JsonRecord[])[0].purchaseCostCents, (order.materialLines as JsonRecord[])[0].purchaseCostCents]).toEqual([null, null]);
  }],
  ["a custom material line's purchase cost, when its work order is saved: dropped, and the save goes through", (odd) => {
    const { state, order } = withOrder();
    written(state, "orders", order.id, (stored) => ({ ...stored, materialLines: withFirst(stored.materialLines, { custom: true, purchaseCostCents: odd }) }));
    expect((taken(state, () => saveOrder(state, { id: order.id, notes: "Bring a ladder" })).materialLines as JsonRecord[])[0].purchaseCostCents).toBeNull();
  }],
  ["a request's saved service rate, when the request is converted: refused until the request is saved again", (odd) => {
    const { state, request } = withRequest();
    written(state, "requests", request.id, (stored) => ({ ...stored, serviceSnapshot: { ...(stored.serviceSnapshot as JsonRecord), basePriceCents: odd } }));
    expect(refusal(state, () => act(state, "convert", { id: request.id }))).toBe("Service Rate Of REQ-0001 Is Not A Valid Amount. Open The Request And Save It To Correct It.");
    taken(state, () => act(state, "request", fixtureRequestForm({ id: request.id })));
    expect(taken(state, () => act(state, "convert", { id: request.id })).serviceSnapshot).toMatchObject({ basePriceCents: 450000 });
  }],
  ["a completed line's purchase cost, in material profit and its report: no cost, no profit", (odd) => {
    const { state, order } = completedOrder();
    written(state, "orders", order.id, (stored) => ({ ...stored, materialLines: withFirst(stored.materialLines, { purchaseCostCents: odd }) }));
    expect(materialProfit(state)).toMatchObject({ rows: [{ revenueCents: 500000, costCents: null, profitCents: null }], revenueCents: 500000, costCents: 0, profitCents: 0, uncostedLines: 1 });
    expect(fieldsOf(state, "Material Profit")).toMatchObject([{ amount: "", "Selling Price": "LKR 2,500.00", "Purchase Cost": "", "Material Profit": "" }]);
  }],
  ["a completed line's price and total, in material profit and its report: no revenue, no profit", (odd) => {
    const { state, order } = completedOrder();
    written(state, "orders", order.id, (stored) => ({ ...stored, materialLines: withFirst(stored.materialLines, { unitPriceCents: odd, lineTotalCents: odd }) }));
    expect(materialProfit(state)).toMatchObject({ rows: [{ revenueCents: null, costCents: 300000, profitCents: null }], revenueCents: 0, profitCents: 0 });
    expect(fieldsOf(state, "Material Profit")).toMatchObject([{ amount: "", "Selling Price": "", "Purchase Cost": "LKR 1,500.00", "Material Profit": "" }]);
  }],
  ["an invoice's amounts, in Invoiced Sales and its CSV: shown empty", (odd) => {
    const { state, order } = completedOrder();
    act(state, "invoice", { id: order.id });
    const invoiceFields = { serviceChargeCents: odd, equipmentChargeCents: odd, productsSubtotalCents: odd, grandTotalCents: odd };
    written(state, "orders", order.id, (stored) => ({ ...stored, invoice: { ...(stored.invoice as JsonRecord), ...invoiceFields } }));
    const [row] = fieldsOf(state, "Invoiced Sales");
    expect([row.amount, row["Service Charge"], row["Equipment Charge"], row["Products Total"], row["Invoice Total"]]).toEqual(["", "", "", "", ""]);
    expect(toCsv(reportRows(state, "Invoiced Sales", NOW)).split("\r\n")[0]).not.toMatch(/Total|Charge/);
    expect(invoicePdfRefusal(orderOf(state, order.id))).toBe("Service Charge Of INV-0001 Is Not A Valid Amount. Open The Work Order And Save It To Correct It.");
  }],
  ["a work order's agreed service charge, invoiced: refused", (odd) => {
    const { state, order } = completedOrder();
    written(state, "orders", order.id, (stored) => ({ ...stored, serviceChargeCents: odd }));
    expect(refusal(state, () => act(state, "invoice", { id: order.id }))).toBe("Invalid Agreed Service Charge.");
  }],
  ["a request's quoted amounts, printed: refused", (odd) => {
    const { request } = withRequest();
    expect(quotationPdfRefusal({ ...request, grandTotalCents: odd })).toBe("Quotation Total Of QTN-0001 Is Not A Valid Amount. Open The Request And Save It To Correct It.");
  }],
  ["a request's equipment charge, priced or never priced, when the request is converted: refused, naming the request and the field", (odd) => {
    const refusals = [{}, { quoteVersion: undefined }].map((unpriced) => {
      const { state, request } = withRequest();
      written(state, "requests", request.id, (stored) => ({ ...stored, ...unpriced, equipmentChargeCents: odd }));
      return refusal(state, () => act(state, "convert", { id: request.id }));
    });
    expect(refusals).toEqual(Array(2).fill("Equipment Charge Of REQ-0001 Is Not A Valid Amount. Open The Request And Save It To Correct It."));
  }],
  ["an employee's hourly cost, when the employee clocks in: refused, naming the employee, never taken as a rate", (odd) => {
    const { state } = withRequest();
    expect(() => clockInOut([], technician(state, { hourlyLaborCostCents: odd }), "in", NOW)).toThrow(COST_REFUSAL);
  }],
  ["an employee's hourly cost, when a day is marked as leave: refused, naming the employee", (odd) => {
    const { state } = withRequest();
    const leave = { employeeId: "emp", date: "2025-03-10", status: "Leave", checkIn: "", checkOut: "", overtime: "0" };
    expect(() => buildAttendanceEntry(leave, technician(state, { hourlyLaborCostCents: odd }))).toThrow(COST_REFUSAL);
  }],
  ["a day's stored rate, when the employee clocks out: read as none", (odd) => {
    const { state } = withRequest();
    const open = { ...clockInOut([], technician(state), "in", NOW), rateCents: odd } as AttendanceEntry;
    expect(clockInOut([open], technician(state, { hourlyLaborCostCents: odd }), "out", NOW + 3_600_000)).toMatchObject({ rateCents: null, totalMinutes: 60 });
  }],
  ["a day's stored rate, when the day is marked again: taken anew from the employee", (odd) => {
    const { state } = withRequest();
    const absent = { ...buildAttendanceEntry({ employeeId: "emp", date: "2025-03-10", status: "Absent" }, technician(state)), rateCents: odd } as AttendanceEntry;
    expect(buildAttendanceEntry({ employeeId: "emp", date: "2025-03-10", status: "Leave" }, technician(state), absent).rateCents).toBe(150000);
  }],
  ["a day's worked minutes, in the month's totals and the attendance report: counted as none, the pay unknown", (odd) => {
    const { state } = withRequest();
    const day = { ...buildAttendanceEntry({ employeeId: "emp", date: "2025-03-10", status: "Present", checkIn: "08:00", checkOut: "09:00" }, technician(state)), totalMinutes: odd } as AttendanceEntry;
    expect(attendancePayout([day])).toEqual({ regularMinutes: 0, overtimeMinutes: 0, totalMinutes: 0, payoutCents: null });
    state.attendance = [day];
    expect(fieldsOf(state, "Attendance")).toMatchObject([{ quantity: "", "Worked Hours": "" }]);
  }],
  ["an amount a step wrote over a stored null: never passes for the null the store holds", (odd) => {
    const { state } = withRequest();
    written(state, "employees", "cctv", (employee) => ({ ...employee, hourlyLaborCostCents: null }));
    const stored = { ...state };
    written(state, "employees", "cctv", (employee) => ({ ...employee, hourlyLaborCostCents: odd }));
    const outcome = (check: () => void) => {
      try {
        check();
        return "taken";
      } catch (error) {
        return failureMessage(error);
      }
    };
    expect([outcome(() => checkWorkspaceState(state, undefined, stored)), outcome(() => checkChangedWorkspaceState(state, stored))]).toEqual([
      "Invalid Employee Hourly Labor Cost.",
      "Invalid Employee Hourly Labor Cost.",
    ]);
  }],
];

describe.each(READINGS)("%s", (_name, read) => {
  it.each(ODD_AMOUNTS)("%j", (odd) => read(odd));
});
