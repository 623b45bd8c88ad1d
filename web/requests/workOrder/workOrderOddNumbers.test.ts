import { describe, expect, it } from "vitest";
import { failureMessage } from "../../rules/values/failure";
import type { JsonRecord } from "../../rules/values/json";
import { shownMaterialDraft, workOrderForm } from "../../rules/orders/orderSave";
import { ODD_VALUES, storedWorkspace } from "../../rules/workspace/storedWorkspace.fixture";
import { act, completedOrder, saveOrder, withOrder } from "../../rules/workspace/workflow.fixture";
import { fixtureRequestForm, localDateIn } from "../../rules/workspace/workspace.fixture";
import { checkChangedWorkspaceState } from "../../rules/workspace/workspaceChangeCheck";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { invoicePdfRefusal } from "../../rules/orders/documentAmounts";
import type { WorkOrderForm } from "./workOrderForm";
import { formForSave } from "../../rules/orders/orderSave";
import { saveWorkOrderForm, type SaveCollection } from "./workOrderSave";
import { billingPreview } from "./workOrderView";
import { serviceReportContent } from "../report/reportContent";

const CORRECT_IT = "Open The Work Order And Save It To Correct It.";
// A document added to the order: what even a final order still takes.
const RECEIPT = { id: "receipt", name: "receipt.pdf", mime: "application/pdf", attachmentData: `data:application/pdf;base64,${btoa("%PDF-1.7")}` };
const withReceipt = (form: JsonRecord): JsonRecord => ({ ...form, attachments: [...(form.attachments as unknown[]), RECEIPT] });

// An open work order with a product line, and a completed one, as the program stores them.
function openOrder(): { state: WorkspaceState; id: string } {
  const { state, order } = withOrder();
  return { state, id: order.id as string };
}

function finishedOrder(invoiced: boolean): { state: WorkspaceState; id: string } {
  const { state } = withOrder();
  const order = completedOrder(state, -1);
  if (invoiced) act(state, "invoice", { id: order.id });
  return { state, id: order.id as string };
}

const ORDERS: Array<[name: string, made: () => { state: WorkspaceState; id: string }]> = [
  ["an open order", openOrder],
  ["a completed order", () => finishedOrder(false)],
  ["an invoiced order", () => finishedOrder(true)],
];

// The product line and the stock it holds of an order converted from a request with a product, on every order of the table.
const QUOTED = withOrder().order;
const withLine = (order: JsonRecord, fields: JsonRecord): JsonRecord => ({
  ...order,
  materialLines: [{ ...(QUOTED.materialLines as JsonRecord[])[0], ...fields }],
  stockAllocations: QUOTED.stockAllocations,
});
// A visit as the calendar keeps it, on the order's own day or one of its own.
const withVisit = (order: JsonRecord, duration: unknown): JsonRecord => ({ ...order, date: order.date || localDateIn(3), time: order.time || "10:00", duration });
const lineOf = (order: JsonRecord): JsonRecord => (order.materialLines as JsonRecord[])[0];
const shownLine = (form: JsonRecord): JsonRecord => shownMaterialDraft(form)[0] as JsonRecord;
const typedLine = (form: JsonRecord, fields: JsonRecord): JsonRecord => ({ materialDraft: [{ ...shownLine(form), ...fields }] });

// A stored value another tool left, what the editor shows for it, what saving
// the shown form with a document added says, the correction the owner types
// and what is then stored.
const FIELDS: Array<[name: string, write: (order: JsonRecord) => JsonRecord, shown: (form: JsonRecord) => unknown, refusal: string, correction: (form: JsonRecord) => JsonRecord, saved: (order: JsonRecord) => unknown, mended: unknown]> = [
  ["an equipment charge of 12.5", (order) => ({ ...order, equipmentChargeCents: 12.5 }), (form) => form.equipmentCharge, `Equipment Charge Of ORDER Is Not A Valid Amount. ${CORRECT_IT}`, () => ({ equipmentCharge: "0" }), (order) => order.equipmentChargeCents, 0],
  ["an equipment charge of \"1500\"", (order) => ({ ...order, equipmentChargeCents: "1500" }), (form) => form.equipmentCharge, `Equipment Charge Of ORDER Is Not A Valid Amount. ${CORRECT_IT}`, () => ({ equipmentCharge: "0.00" }), (order) => order.equipmentChargeCents, 0],
  ["labour hours of 1.23456", (order) => ({ ...order, labor: 1.23456 }), (form) => form.labor, `Labor Hours Of ORDER Is Not A Valid Number. ${CORRECT_IT}`, () => ({ labor: "1.2346" }), (order) => order.labor, 1.2346],
  ["labour hours of \"abc\"", (order) => ({ ...order, labor: "abc" }), (form) => form.labor, `Labor Hours Of ORDER Is Not A Valid Number. ${CORRECT_IT}`, () => ({ labor: "2" }), (order) => order.labor, 2],
  ["a visit length of -5", (order) => withVisit(order, -5), (form) => form.duration, `Visit Duration Of ORDER Is Not A Valid Duration. ${CORRECT_IT}`, () => ({ duration: 90 }), (order) => order.duration, 90],
  ["a visit length of \"90\"", (order) => withVisit(order, "90"), (form) => form.duration, `Visit Duration Of ORDER Is Not A Valid Duration. ${CORRECT_IT}`, () => ({ duration: 90 }), (order) => order.duration, 90],
  [
    "a line quantity of 1.5 thousandths", (order) => withLine(order, { quantityMillis: 1.5 }), (form) => shownLine(form).quantity,
    `Product 1 Quantity Of ORDER Is Not A Valid Quantity. ${CORRECT_IT}`, (form) => typedLine(form, { quantity: "1", unitPrice: "2500" }), (order) => lineOf(order).quantityMillis, 1000,
  ],
  [
    "a line unit price of \"250000\"", (order) => withLine(order, { unitPriceCents: "250000" }), (form) => shownLine(form).unitPrice,
    `Product 1 Unit Price Of ORDER Is Not A Valid Amount. ${CORRECT_IT}`, (form) => typedLine(form, { quantity: "1", unitPrice: "2500" }), (order) => lineOf(order).unitPriceCents, 250000,
  ],
];

function refusalOf(save: () => unknown): string {
  try {
    save();
    return "saved";
  } catch (error) {
    return failureMessage(error);
  }
}

describe.each(ORDERS)("the editor of %s", (_order, made) => {
  it.each(FIELDS)(
    "holding %s shows it empty, keeps it as stored on a save that leaves it or adds a document, refuses any other change of the order naming it instead of storing 0 or a rounding of it, and takes a sound one in its place",
    (_name, write, shown, refusal, correction, saved, mended) => {
      const { state, id } = made();
      state.orders = state.orders.map((order) => (order.id === id ? { ...write(order), id } : order));
      const stored = state.orders.find((order) => order.id === id) as JsonRecord;
      const number = stored.number as string;
      const origin = workOrderForm(stored);
      expect(shown(origin)).toBe("");
      expect(act(state, "save", { collection: "orders", data: formForSave(origin, origin) })).toEqual(stored);
      const noted = { ...state, orders: state.orders.map((order) => (order.id === id ? { ...order, notes: "Changed" } : order)) };
      expect(refusalOf(() => checkChangedWorkspaceState(noted, state))).toBe(refusal.replace("ORDER", number));
      const withDocument = act(state, "save", { collection: "orders", data: formForSave(withReceipt(origin), origin) });
      expect(withDocument).toEqual({ ...stored, attachments: [...(stored.attachments as unknown[]), expect.objectContaining(RECEIPT)] });
      const documented = workOrderForm(withDocument);
      const savedOrder = act(state, "save", { collection: "orders", data: formForSave({ ...documented, ...correction(documented) }, documented) });
      expect(saved(savedOrder)).toBe(mended);
      expect(savedOrder.attachments).toContainEqual(expect.objectContaining(RECEIPT));
    },
  );

  it("reads a stored -0 as 0: a document is added and the charge and hours stay as they were", () => {
    const { state, id } = made();
    state.orders = state.orders.map((order) => (order.id === id ? { ...order, equipmentChargeCents: -0, labor: -0 } : order));
    const origin = workOrderForm(state.orders.find((order) => order.id === id) as JsonRecord);
    const savedOrder = act(state, "save", { collection: "orders", data: formForSave(withReceipt(origin), origin) });
    expect(savedOrder.equipmentChargeCents === 0).toBe(true);
    expect(savedOrder.attachments).toContainEqual(expect.objectContaining(RECEIPT));
    expect(savedOrder.labor === 0).toBe(true);
  });
});

// An invoice of 2.5 hours at 1,500.00 an hour (3,750.00) and the order's product line, issued before the technician's cost was raised to 2,000.00.
function hourlyInvoice(): { state: WorkspaceState; id: string; issued: JsonRecord } {
  const { state, order } = withOrder();
  const id = order.id as string;
  saveOrder(state, { id, workServiceId: "hourly", employeeId: "emp", labor: "2.5", date: localDateIn(-1), time: "10:00", status: "Scheduled" });
  saveOrder(state, { id, status: "Completed" });
  const issued = act(state, "invoice", { id }).invoice as JsonRecord;
  state.employees = state.employees.map((employee) => (employee.id === "emp" ? { ...employee, hourlyLaborCostCents: 200000 } : employee));
  return { state, id, issued };
}

const withLineFigures = (invoice: JsonRecord, fields: JsonRecord): JsonRecord => ({ ...invoice, materials: [{ ...(invoice.materials as JsonRecord[])[0], ...fields }] });

// Figures of an issued invoice that another tool left as no number of its kind,
// the field its document refuses, and the field it still refuses once the
// order is saved: none when the invoice's own figures give them again.
const INVOICE_FIGURES: Array<[name: string, write: (invoice: JsonRecord) => JsonRecord, refused: string, stillRefused: string]> = [
  ["an equipment charge of \"1500\"", (invoice) => ({ ...invoice, equipmentChargeCents: "1500" }), "Equipment Charge", ""],
  ["a service charge of 1.5", (invoice) => ({ ...invoice, serviceChargeCents: 1.5 }), "Service Charge", ""],
  ["a grand total of -1", (invoice) => ({ ...invoice, grandTotalCents: -1 }), "Grand Total", ""],
  ["no products subtotal", (invoice) => ({ ...invoice, productsSubtotalCents: undefined }), "Products Subtotal", ""],
  ["a line quantity of 1.5 thousandths", (invoice) => withLineFigures(invoice, { quantityMillis: 1.5 }), "Product 1 Quantity", ""],
  ["a line unit price of \"x\"", (invoice) => withLineFigures(invoice, { unitPriceCents: "x" }), "Product 1 Unit Price", ""],
  ["a line total of null", (invoice) => withLineFigures(invoice, { lineTotalCents: null }), "Product 1 Total", ""],
  ["an hourly cost of \"x\"", (invoice) => ({ ...invoice, hourlyCostCents: "x" }), "Hourly Labor Cost", ""],
  ["labour hours of \"x\"", (invoice) => ({ ...invoice, laborHours: "x" }), "Labor Hours", ""],
  ["products that are no list", (invoice) => ({ ...invoice, materials: "x" }), "Products", ""],
  ["products that are no list and no products subtotal", (invoice) => ({ ...invoice, materials: "x", productsSubtotalCents: undefined }), "Products Subtotal", ""],
  ["products that are no list, a products subtotal of 1.5 and a grand total of \"x\"", (invoice) => ({ ...invoice, materials: "x", productsSubtotalCents: 1.5, grandTotalCents: "x" }), "Products Subtotal", "Products Subtotal"],
  ["a service charge of 1.5 and an hourly cost of \"x\"", (invoice) => ({ ...invoice, serviceChargeCents: 1.5, hourlyCostCents: "x" }), "Hourly Labor Cost", ""],
  ["a line quantity and a unit price that are no numbers", (invoice) => withLineFigures(invoice, { quantityMillis: "x", unitPriceCents: "y" }), "Product 1 Quantity", "Product 1 Quantity"],
  [
    "a service charge, a grand total and an hourly cost that are no numbers",
    (invoice) => ({ ...invoice, serviceChargeCents: 1.5, grandTotalCents: -1, hourlyCostCents: "x" }), "Hourly Labor Cost", "Hourly Labor Cost",
  ],
];

describe("an invoiced order whose invoice holds", () => {
  it.each(INVOICE_FIGURES)(
    "%s shows no figures but the refusal naming it, and the order's save, unchanged, issues again what the invoice's own figures give",
    async (_name, write, refused, stillRefused) => {
      const { state, id, issued } = hourlyInvoice();
      expect(issued).toMatchObject({ billingBasis: "Hourly Labor", laborHours: 2.5, hourlyCostCents: 150000, serviceChargeCents: 375000, materials: [expect.anything()] });
      state.orders = state.orders.map((order) => (order.id === id ? { ...order, invoice: write(issued) } : order));
      const stored = state.orders.find((order) => order.id === id) as JsonRecord;
      const kinds: Record<string, string> = { "Labor Hours": "Number", "Product 1 Quantity": "Quantity", Products: "List" };
      const refusalNaming = (field: string) => `${field} Of ${issued.number as string} Is Not A Valid ${kinds[field] ?? "Amount"}. ${CORRECT_IT}`;
      const origin = workOrderForm(stored);
      expect([invoicePdfRefusal(stored), billingPreview(state, origin as WorkOrderForm)]).toEqual([refusalNaming(refused), { invoice: null, error: refusalNaming(refused) }]);
      expect(() => serviceReportContent(state, stored, "Owner", "10/03/2025")).toThrow(refusalNaming(refused));

      const save: SaveCollection = async (collection, data) => act(state, "save", { collection, data });
      const saved = await saveWorkOrderForm(origin as WorkOrderForm, stored, true, state, save);
      if (stillRefused === "") {
        expect(saved.invoice).toEqual(issued);
        expect(invoicePdfRefusal(saved)).toBe("");
      } else {
        expect(saved.invoice).toEqual(stored.invoice);
        expect(invoicePdfRefusal(saved)).toBe(refusalNaming(stillRefused));
      }
    },
  );
});

// An order converted from a request for the fixture's inverter, whose product carries a 12-month warranty: open, completed with the inverter supplied, or invoiced.
const INVERTER = [{ id: "row1", productId: "inv", custom: false, quantity: "1", unitPrice: "90000" }];
function inverterOrder(stage: number): { state: WorkspaceState; id: string } {
  const state = storedWorkspace();
  const request = act(state, "request", fixtureRequestForm({ issue: "Inverter trips", productLines: INVERTER }));
  const id = act(state, "convert", { id: request.id }).id as string;
  if (stage === 0) return { state, id };
  const scheduled = saveOrder(state, { ...workOrderForm(state.orders.find((order) => order.id === id) as JsonRecord), date: localDateIn(-1), time: "09:00", employeeId: "emp", status: "Scheduled" });
  const supplied = shownMaterialDraft(workOrderForm(scheduled)).map((row) => ({ ...(row as JsonRecord), warrantyStartDate: localDateIn(-1) }));
  saveOrder(state, { ...workOrderForm(scheduled), status: "Completed", materialDraft: supplied });
  if (stage === 2) act(state, "invoice", { id });
  return { state, id };
}

const withMonths = (lines: unknown, months: unknown): JsonRecord[] => (lines as JsonRecord[]).map((line) => ({ ...line, warranty: { ...(line.warranty as JsonRecord), months } }));
const WARRANTY_KEYS = ["warranty", "warrantyStartDate", "warrantyExpiry"];
const warrantyOf = (lines: unknown): JsonRecord[] => (lines as JsonRecord[]).map((line) => Object.fromEntries(WARRANTY_KEYS.map((key) => [key, line[key]])));

describe.each([["an open order", 0], ["a completed order", 1], ["an invoiced order", 2]])("the editor of %s", (_order, stage) => {
  // The lines another tool may leave warranty months on: those agreed on the quotation, and those the order used.
  it.each([["productLines", "agreed"], ["materialLines", "used"]])(
    "whose %s hold warranty months that are no warranty's is refused naming them, and its Save, unchanged, takes the product's warranty again from the same supply date",
    async (key, _lines) => {
      const { state: clean, id } = inverterOrder(stage);
      const sound = clean.orders.find((order) => order.id === id) as JsonRecord;
      for (const [, odd] of ODD_VALUES) {
        const state = { ...clean, orders: clean.orders.map((order) => (order.id === id ? { ...order, [key]: withMonths(order[key], odd) } : order)) };
        const stored = state.orders.find((order) => order.id === id) as JsonRecord;
        expect(refusalOf(() => checkChangedWorkspaceState({ ...state, orders: state.orders.map((order) => (order.id === id ? { ...order, note: "Changed" } : order)) }, state))).toBe(
          `Product 1 Warranty Of ${sound.number as string} Is Not A Valid Duration. ${CORRECT_IT}`,
        );
        const save: SaveCollection = async (collection, data) => act(state, "save", { collection, data });
        const saved = await saveWorkOrderForm(workOrderForm(stored) as WorkOrderForm, stored, true, state, save);
        expect([warrantyOf(saved.productLines), warrantyOf(saved.materialLines)]).toEqual([warrantyOf(sound.productLines), warrantyOf(sound.materialLines)]);
        expect(saved.invoice).toEqual(sound.invoice);
      }
    },
  );
});
