import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../values/json";
import { refusalOf, type Refusal } from "../values/failure";
import { correctableFields } from "../orders/orderFinality";
import { PDF_DATA, PNG_DATA } from "../requests/requests.fixture";
import { checkChangedWorkspaceState } from "../workspace/workspaceChangeCheck";
import { checkWorkspaceState } from "../workspace/workspaceCheck";
import { act, saveOrder, scheduledOrder, withOrder } from "../workspace/workflow.fixture";
import { OWNER, fixtureWorkspace, localDateIn } from "../workspace/workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";

const attachment = (id: string, data = PNG_DATA) => ({ id, name: `${id}.png`, mime: data === PNG_DATA ? "image/png" : "application/pdf", attachmentData: data });

/** The next local date that falls on a weekday (0 is Sunday), at least a day from today. */
function nextWeekday(weekday: number): string {
  for (let days = 1; ; days += 1) {
    const moment = new Date();
    moment.setDate(moment.getDate() + days);
    if (moment.getDay() === weekday) return localDateIn(days);
  }
}

interface SaveCase {
  name: string;
  given?: (state: WorkspaceState, order: JsonRecord) => void;
  data: (order: JsonRecord, state: WorkspaceState) => JsonRecord;
  fails?: string;
  then?: (saved: JsonRecord, state: WorkspaceState) => void;
}

const completed = (state: WorkspaceState, order: JsonRecord) => {
  saveOrder(state, { id: order.id, date: localDateIn(-1), time: "10:00", employeeId: "emp", status: "Scheduled" });
  saveOrder(state, { id: order.id, status: "Completed", attachments: [attachment("a1")] });
};
const invoiced = (state: WorkspaceState, order: JsonRecord) => {
  completed(state, order);
  act(state, "invoice", { id: order.id });
};
const scheduledAt = (time: string, date = localDateIn(2)) => (state: WorkspaceState, order: JsonRecord) => {
  saveOrder(state, { id: order.id, date, time, employeeId: "emp", status: "Scheduled" });
};

const cases: SaveCase[] = [
  { name: "an order that was never made", data: () => ({ id: "nope", status: "Scheduled" }), fails: "Convert a request or maintenance occurrence first" },
  { name: "scheduled without a date", data: (o) => ({ id: o.id, status: "Scheduled" }), fails: "A scheduled date is required" },
  { name: "a time that is not HH:MM", data: (o) => ({ id: o.id, date: localDateIn(2), time: "10", status: "Scheduled" }), fails: "Choose a valid visit date and time" },
  { name: "a date that does not exist", data: (o) => ({ id: o.id, date: "2031-02-30", time: "10:00", status: "Scheduled" }), fails: "Invalid date or duration (1–1440 minutes)" },
  { name: "a visit of 0 minutes", data: (o) => ({ id: o.id, date: localDateIn(2), time: "10:00", duration: 0, status: "Scheduled" }), fails: "Invalid date or duration (1–1440 minutes)" },
  {
    name: "a status change is written into the audit",
    data: (o) => ({ id: o.id, date: localDateIn(2), time: "10:00", employeeId: "emp", status: "Scheduled" }),
    then: (saved) => expect(saved.audit).toEqual([expect.objectContaining({ status: "Unscheduled" }), expect.objectContaining({ by: OWNER, status: "Scheduled" })]),
  },
  {
    name: "an overlapping visit of the same employee",
    given: (state) => { scheduledOrder(state, 2, "10:00"); },
    data: (o) => ({ id: o.id, date: localDateIn(2), time: "10:30", employeeId: "emp", status: "Scheduled" }),
    fails: "This technician already has an overlapping visit",
  },
  {
    name: "a visit right after another",
    given: (state) => { scheduledOrder(state, 2, "10:00"); },
    data: (o) => ({ id: o.id, date: localDateIn(2), time: "11:30", employeeId: "emp", status: "Scheduled" }),
  },
  {
    name: "a cancelled visit does not block its slot",
    given: (state) => { const other = scheduledOrder(state, 2, "10:00"); saveOrder(state, { id: other.id, status: "Cancelled" }); },
    data: (o) => ({ id: o.id, date: localDateIn(2), time: "10:30", employeeId: "emp", status: "Scheduled" }),
  },
  {
    name: "a visit on the employee's day of leave",
    given: (state) => { state.attendance = [{ id: "l", employeeId: "emp", date: localDateIn(2), status: "Leave", checkIn: "", checkOut: "", totalMinutes: 0, overtimeMinutes: 0, rateCents: null, updatedAt: "2025-01-01T00:00:00.000Z" }]; },
    data: (o) => ({ id: o.id, date: localDateIn(2), time: "10:00", employeeId: "emp", status: "Scheduled" }),
    fails: "This Employee Is Absent Or On Leave On This Date.",
  },
  {
    name: "cancelling a visit whose day became a day of leave",
    given: (state, order) => { scheduledAt("10:00")(state, order); state.attendance = [{ id: "l", employeeId: "emp", date: localDateIn(2), status: "Leave", checkIn: "", checkOut: "", totalMinutes: 0, overtimeMinutes: 0, rateCents: null, updatedAt: "2025-01-01T00:00:00.000Z" }]; },
    data: (o) => ({ id: o.id, status: "Cancelled" }),
    then: (saved) => expect(saved.stockAllocations).toEqual([]),
  },
  {
    name: "bringing a cancelled visit back checks absence again",
    given: (state, order) => {
      scheduledAt("10:00")(state, order);
      saveOrder(state, { id: order.id, status: "Cancelled" });
      state.attendance = [{ id: "l", employeeId: "emp", date: localDateIn(2), status: "Absent", checkIn: "", checkOut: "", totalMinutes: 0, overtimeMinutes: 0, rateCents: null, updatedAt: "2025-01-01T00:00:00.000Z" }];
    },
    data: (o) => ({ id: o.id, status: "Scheduled" }),
    fails: "This Employee Is Absent Or On Leave On This Date.",
  },
  {
    name: "a Saturday visit running past closing time when hours are enforced",
    given: (state) => { state.settings.enforceHours = true; },
    data: (o) => ({ id: o.id, date: nextWeekday(6), time: "16:30", duration: 60, employeeId: "emp", status: "Scheduled" }),
    fails: "Visit falls outside business opening hours",
  },
  {
    name: "a Saturday visit ending at closing time when hours are enforced",
    given: (state) => { state.settings.enforceHours = true; },
    data: (o) => ({ id: o.id, date: nextWeekday(6), time: "16:00", duration: 60, employeeId: "emp", status: "Scheduled" }),
  },
  { name: "an employee of another trade", data: (o) => ({ id: o.id, employeeId: "cctv" }), fails: "Assign An Employee In The Selected Service Category." },
  { name: "an inactive work service", given: (state) => { state.services[1] = { ...state.services[1], active: false }; }, data: (o) => ({ id: o.id, workServiceId: "hourly" }), fails: "Choose An Active Service." },
  {
    name: "a new work service brings its fields and is billed by its pricing type",
    data: (o) => ({ id: o.id, workServiceId: "hourly", employeeId: "emp", labor: "2.5" }),
    then: (saved, state) => {
      expect(saved).toMatchObject({ serviceName: "AC Servicing", serviceId: "svc", catalogServiceSnapshot: { id: "hourly", pricingType: "Hourly Labor" } });
      completed(state, saved);
      const invoice = act(state, "invoice", { id: saved.id }).invoice as JsonRecord;
      expect(invoice).toMatchObject({ billingBasis: "Hourly Labor", serviceChargeCents: 375000, laborHours: 2.5, hourlyCostCents: 150000 });
    },
  },
  {
    name: "the agreed quotation stays as agreed",
    data: (o) => ({ id: o.id, serviceChargeCents: 1, grandTotalCents: 1, number: "WO-9999", audit: [] }),
    then: (saved) => expect(saved).toMatchObject({ serviceChargeCents: 225000, grandTotalCents: 725000, number: "WO-0001", audit: [expect.anything()] }),
  },
  { name: "a save cannot give the order an invoice", data: (o) => ({ id: o.id, invoice: { number: "INV-0001" } }), then: (saved) => expect(saved).not.toHaveProperty("invoice") },
  { name: "an equipment charge without equipment", data: (o) => ({ id: o.id, equipmentCharge: "500.00" }), fails: "Select Equipment Before Adding An Equipment Charge." },
  {
    name: "an equipment charge with active equipment",
    data: (o) => ({ id: o.id, equipmentIds: ["eq"], equipmentCharge: "500.00" }),
    then: (saved) => {
      expect(saved).toMatchObject({ equipmentChargeCents: 50000, equipmentSnapshot: [expect.objectContaining({ id: "eq", name: "Split AC" })] });
      expect(saved).not.toHaveProperty("equipmentCharge");
    },
  },
  {
    name: "fewer products on a line give stock back",
    data: (o) => ({ id: o.id, materialDraft: [{ ...(o.materialLines as JsonRecord[])[0], quantity: "0.5", unitPrice: "2500" }] }),
    then: (saved, state) => {
      expect(saved.stockAllocations).toEqual([{ productId: "gas", quantityMillis: 500, tracked: true }]);
      expect(saved).not.toHaveProperty("materialDraft");
      expect(state.products[0].availableStockMillis).toBe(4500);
    },
  },
  { name: "a material row that is not an object", data: (o) => ({ id: o.id, materialDraft: [null] }), fails: "Product 1: choose a registered product or explicitly add a custom item." },
  {
    name: "more products than in stock",
    data: (o) => ({ id: o.id, materialDraft: [{ ...(o.materialLines as JsonRecord[])[0], quantity: "9", unitPrice: "2500" }] }),
    fails: "Insufficient Stock For Refrigerant.",
  },
  {
    name: "completing with a warranty line not yet supplied",
    given: scheduledAt("10:00", localDateIn(-1)),
    data: (o) => ({ id: o.id, status: "Completed", materialDraft: [{ productId: "inv", custom: false, quantity: "1", unitPrice: "90000" }] }),
    fails: "Enter The Supplied Date For Inverter To Start Its Warranty.",
  },
  { name: "a completed order's findings", given: completed, data: (o) => ({ id: o.id, findings: "Changed later" }), fails: "Completed Work Order Is Final. Visit Details, Resources, Assignment And Charges Cannot Be Changed." },
  { name: "a completed order sent back with its visit marked active", given: completed, data: (o) => ({ id: o.id, visitStatus: "Active" }), then: (saved) => expect(saved.visitStatus).toBe("Active") },
  { name: "a completed order's visit marked missed", given: completed, data: (o) => ({ id: o.id, visitStatus: "Missed" }), fails: "Completed Work Order Is Final. Visit Details, Resources, Assignment And Charges Cannot Be Changed." },
  { name: "a completed order's status", given: completed, data: (o) => ({ id: o.id, status: "In Progress" }), fails: "Completed Work Order Is Final. Visit Details, Resources, Assignment And Charges Cannot Be Changed." },
  {
    name: "a completed order's products",
    given: completed,
    data: (o, s) => ({ id: o.id, materialDraft: [{ ...(s.orders[0].materialLines as JsonRecord[])[0], quantity: "1", unitPrice: "2500" }] }),
    fails: "Completed Work Order Products Are Final.",
  },
  { name: "a completed order losing a document", given: completed, data: (o) => ({ id: o.id, attachments: [] }), fails: "Final Work Order Documents Cannot Be Removed Or Replaced. Add A New Document." },
  { name: "a completed order's document replaced", given: completed, data: (o) => ({ id: o.id, attachments: [attachment("a1", PDF_DATA)] }), fails: "Final Work Order Documents Cannot Be Removed Or Replaced. Add A New Document." },
  { name: "a completed order gaining a document", given: completed, data: (o) => ({ id: o.id, attachments: [attachment("a1"), attachment("a2", PDF_DATA)] }), then: (saved) => expect(saved.attachments).toHaveLength(2) },
  { name: "a completed order gaining a fifth document", given: completed, data: (o) => ({ id: o.id, attachments: ["a1", "a2", "a3", "a4", "a5"].map((id) => attachment(id)) }), fails: "Attach Up To Four Photos Or Documents." },
  {
    name: "a completed order sent back with its lists' keys in another order",
    given: (state, order) => {
      saveOrder(state, { id: order.id, checklist: [{ text: "Clean filters", done: true }], equipmentIds: ["eq"] });
      completed(state, order);
    },
    data: (o, s) => {
      const stored = s.orders[0];
      const reordered = (list: unknown) => (list as JsonRecord[]).map((item) => Object.fromEntries(Object.entries(item).reverse()));
      return { ...Object.fromEntries(Object.entries(stored).reverse()), id: o.id, checklist: reordered(stored.checklist), equipmentSnapshot: reordered(stored.equipmentSnapshot) };
    },
    then: (saved) => expect(saved.status).toBe("Completed"),
  },
  { name: "an invoiced order's labour", given: invoiced, data: (o) => ({ id: o.id, labor: 3 }), fails: "An Invoiced Work Order Cannot Change Its Billing Inputs." },
  {
    name: "an invoiced order's products",
    given: invoiced,
    data: (o, s) => ({ id: o.id, materialDraft: [{ ...(s.orders[0].materialLines as JsonRecord[])[0], quantity: "1", unitPrice: "2500" }] }),
    fails: "An Invoiced Work Order Cannot Change Its Products.",
  },
  { name: "an invoiced order keeps its invoice", given: invoiced, data: (o) => ({ id: o.id, invoice: null, notes: "" }), then: (saved) => expect(saved.invoice).toMatchObject({ number: "INV-0001" }) },
];

describe("saving a work order", () => {
  it.each(cases.map((entry) => [entry.name, entry] as const))("%s", (_name, entry) => {
    const { state, order } = withOrder({}, fixtureWorkspace());
    entry.given?.(state, order);
    const data = entry.data(order, state);
    if (entry.fails) {
      const before = JSON.stringify(state);
      expect(() => saveOrder(state, data)).toThrow(entry.fails);
      expect(JSON.stringify(state)).toBe(before);
      return;
    }
    const saved = saveOrder(state, data);
    expect(() => checkWorkspaceState(state)).not.toThrow();
    entry.then?.(saved, state);
  });
});

const RECEIPT = attachment("receipt", PDF_DATA);
const FILTER = { name: "Filter", quantity: 1 };
const BELT = { name: "Belt", quantity: 2 };

// A value another tool left in a final order where the order keeps one of
// another kind, the field and kind its refusal names, and a correction the
// owner saves in its place.
const ODD_FINAL_VALUES: Array<[name: string, odd: JsonRecord, named: string, correction: JsonRecord]> = [
  ["a time of \"25:00\"", { time: "25:00" }, "Visit Time Of WO-0001 Is Not A Valid Time", { time: "10:00" }],
  ["a time of 1000", { time: 1000 }, "Visit Time Of WO-0001 Is Not A Valid Time", { time: "10:00" }],
  ["a date written day first", { date: "10/03/2025" }, "Visit Date Of WO-0001 Is Not A Valid Date", { date: localDateIn(-1) }],
  ["parts that are no list", { parts: "x" }, "Parts Of WO-0001 Is Not A Valid List", { parts: [FILTER] }],
  ["a part whose quantity is no number", { parts: [{ ...FILTER, quantity: "x" }, BELT] }, "Part 1 Quantity Of WO-0001 Is Not A Valid Quantity", { parts: [FILTER, BELT] }],
  ["a photo that is no image", { photos: ["x", PNG_DATA] }, "Photo 1 Of WO-0001 Is Not A Valid Photo", { photos: [PNG_DATA] }],
  ["a checklist that is no list", { checklist: "x" }, "Checklist Of WO-0001 Is Not A Valid List", { checklist: [] }],
  ["a visit length of -5", { duration: -5 }, "Visit Duration Of WO-0001 Is Not A Valid Duration", { duration: 90 }],
];
// A link to a record that is gone, and the record the owner points it to instead.
const GONE_LINKS: Array<[name: string, odd: JsonRecord, correction: JsonRecord]> = [
  ["a technician since removed", { employeeId: "gone" }, { employeeId: "emp" }],
  ["equipment since removed", { equipmentIds: ["gone"], equipmentSnapshot: [{ id: "gone", number: "EQP-0009", name: "Old AC" }] }, { equipmentIds: ["eq"] }],
];
// A link the order keeps as made, to a record that is gone: no save of the order chooses it again.
const KEPT_GONE_LINKS: Array<[name: string, odd: JsonRecord]> = [
  ["a client since removed", { clientId: "gone" }],
  ["a site since removed", { siteId: "gone" }],
  ["an asset since removed", { assetId: "gone" }],
];
const CORRECTIONS = [...ODD_FINAL_VALUES.map(([name, odd, , correction]) => [name, odd, correction] as const), ...GONE_LINKS];
const FINAL_ORDERS: Array<[name: string, made: (state: WorkspaceState, order: JsonRecord) => void]> = [["completed", completed], ["invoiced", invoiced]];

function finalOrderHolding(made: (state: WorkspaceState, order: JsonRecord) => void, odd: JsonRecord): { state: WorkspaceState; stored: JsonRecord } {
  const { state, order } = withOrder({}, fixtureWorkspace());
  made(state, order);
  state.orders = state.orders.map((candidate) => (candidate.id === order.id ? { ...candidate, ...odd } : candidate));
  return { state, stored: state.orders.find((candidate) => candidate.id === order.id) as JsonRecord };
}

// The refusal a step raises, if any.
function refusalFrom(step: () => unknown): Refusal | null {
  try {
    step();
  } catch (failure) {
    return refusalOf(failure);
  }
  return null;
}

// The members of two versions of an order that differ.
const changedKeys = (before: JsonRecord, after: JsonRecord): string[] =>
  [...new Set([...Object.keys(before), ...Object.keys(after)])].filter((key) => JSON.stringify(before[key]) !== JSON.stringify(after[key])).sort();

describe.each(FINAL_ORDERS)("a %s order", (_stage, made) => {
  it.each(ODD_FINAL_VALUES)("holding %s takes a document and keeps the value as stored; any other change of the order is refused naming it", (_name, odd, named) => {
    const { state, stored } = finalOrderHolding(made, odd);
    const noted = { ...state, orders: state.orders.map((order) => (order.id === stored.id ? { ...order, notes: "Changed" } : order)) };
    expect(() => checkChangedWorkspaceState(noted, state)).toThrow(`${named}. Open The Work Order And Save It To Correct It.`);
    expect(refusalFrom(() => checkChangedWorkspaceState(noted, state))?.fields).toEqual(Object.keys(odd));
    const saved = saveOrder(state, { id: stored.id, attachments: [...(stored.attachments as unknown[]), RECEIPT] });
    expect(changedKeys(stored, saved)).toEqual(["attachments"]);
    expect(saved.attachments).toContainEqual(expect.objectContaining({ id: "receipt" }));
  });

  it.each([...GONE_LINKS.map(([name, odd]) => [name, odd] as const), ...KEPT_GONE_LINKS])("holding %s takes a document and keeps the link as stored", (_name, odd) => {
    const { state, stored } = finalOrderHolding(made, odd);
    const saved = saveOrder(state, { id: stored.id, attachments: [...(stored.attachments as unknown[]), RECEIPT] });
    expect(changedKeys(stored, saved)).toEqual(["attachments"]);
  });

  it.each(KEPT_GONE_LINKS)("holding %s offers no field to correct and takes an unchanged save", (_name, odd) => {
    const { state, stored } = finalOrderHolding(made, odd);
    expect(correctableFields(stored, state)).toEqual([]);
    expect(saveOrder(state, { id: stored.id })).toEqual(stored);
  });

  it("holding nothing odd has no field a save may correct", () => {
    const { state, stored } = finalOrderHolding(made, {});
    expect(correctableFields(stored, state)).toEqual([]);
  });

  it.each(CORRECTIONS)("holding %s takes a correction of it, the one field it may correct, that leaves the rest as stored", (_name, odd, correction) => {
    const { state, stored } = finalOrderHolding(made, odd);
    expect(correctableFields(stored, state)).toEqual(Object.keys(correction));
    const saved = saveOrder(state, { id: stored.id, ...correction });
    const followers = "equipmentIds" in correction ? ["equipmentSnapshot"] : [];
    expect(changedKeys(stored, saved)).toEqual([...Object.keys(correction), ...followers].sort());
    expect(saved).toMatchObject(correction);
    expect(() => checkWorkspaceState(state)).not.toThrow();
  });

  it("refuses a document added beside a value that is not of its kind by the documents' own rules", () => {
    const { state, stored } = finalOrderHolding(made, { time: "25:00" });
    const mislabelled = { ...RECEIPT, id: "mislabelled", attachmentData: PNG_DATA };
    const next = { ...state, orders: state.orders.map((order) => (order.id === stored.id ? { ...order, attachments: [...(stored.attachments as unknown[]), mislabelled] } : order)) };
    expect(() => checkWorkspaceState(next, undefined, state)).toThrow("Attachment Type Does Not Match Its File.");
  });

  it.each<[string, JsonRecord, JsonRecord]>([
    ["a correction that also changes a sound field", { time: "25:00" }, { time: "10:00", findings: "Changed later" }],
    ["a correction of a list that drops an entry of its kind", { parts: [{ ...FILTER, quantity: "x" }, BELT] }, { parts: [FILTER] }],
    ["a change of a sound list", {}, { equipmentIds: ["eq"] }],
  ])("refuses %s", (_name, odd, change) => {
    const { state, stored } = finalOrderHolding(made, odd);
    const before = JSON.stringify(state);
    expect(() => saveOrder(state, { id: stored.id, ...change })).toThrow(/Completed Work Order Is Final|An Invoiced Work Order Cannot Change Its Billing Inputs/);
    expect(JSON.stringify(state)).toBe(before);
  });
});
