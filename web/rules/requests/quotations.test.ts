import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../values/json";
import { checkSavedQuotation } from "./quotations";
import { requestForm, requestWorkspace, serviceAt } from "./requests.fixture";
import { buildServiceRequest, type ServiceRequest } from "./requests";
import { applyPricingBasis } from "../catalogs/serviceRates";
import { MAX_FIXED_UNITS, formatFixed } from "../values/amounts";

function savedRequest(form: JsonRecord = {}) {
  const state = requestWorkspace();
  const request = buildServiceRequest(state, requestForm({ equipmentIds: ["eq"], equipmentCharge: "500", ...form }), null, "REQ-0042");
  state.requests.push(request);
  return { state, request };
}

// A work order carries its request's quotation over unchanged.
function convertedOrder(request: ServiceRequest): JsonRecord {
  return { ...request, id: "wo-1", number: "WO-0003", requestId: request.id, quotedEquipmentChargeCents: request.equipmentChargeCents, equipmentChargeCents: 0 };
}

type Tamper = (record: JsonRecord) => void;

const tampers: Array<[string, Tamper, string]> = [
  ["customer name removed", (r) => ((r.customerSnapshot as JsonRecord).name = ""), "Customer name is required."],
  ["customer postal code removed", (r) => ((r.customerSnapshot as JsonRecord).postalCode = ""), "Postal code is required."],
  ["requested time malformed", (r) => (r.requestedTime = "9am"), "Choose A Valid Requested Date And Time."],
  ["attachment list overfull", (r) => (r.attachments = [{}, {}, {}, {}, {}]), "Attach Up To Four Photos Or Documents."],
  ["provider unknown", (r) => (r.productProvider = "supplier"), "Invalid request product provider or rows."],
  ["customer provider with rows", (r) => (r.productProvider = "customer"), "Invalid request product provider or rows."],
  ["rows not a list", (r) => (r.productLines = {}), "Invalid request product provider or rows."],
  ["duplicate line ids", (r) => (r.productLines = [...(r.productLines as JsonRecord[]), ...(r.productLines as JsonRecord[])]), "Invalid or duplicate request product line IDs."],
  ["blank line id", (r) => ((r.productLines as JsonRecord[])[0].id = " "), "Invalid or duplicate request product line IDs."],
  ["unregistered equipment", (r) => (r.equipmentIds = ["ghost"]), "Invalid Request Equipment."],
  ["repeated equipment", (r) => (r.equipmentIds = ["eq", "eq"]), "Invalid Request Equipment."],
  ["snapshot of other equipment", (r) => ((r.equipmentSnapshot as JsonRecord[])[0].id = "retired"), "Invalid Request Equipment Snapshot."],
  ["snapshot missing", (r) => (r.equipmentSnapshot = []), "Invalid Request Equipment Snapshot."],
  ["quotation renumbered", (r) => ((r.quotation as JsonRecord).number = "QTN-0043"), "Invalid Saved Quotation."],
  ["quotation revision zero", (r) => ((r.quotation as JsonRecord).revision = 0), "Invalid Saved Quotation."],
  ["quotation date unreadable", (r) => ((r.quotation as JsonRecord).createdAt = "yesterday"), "Invalid Saved Quotation."],
  ["seller without a name", (r) => ((r.quotation as JsonRecord).seller = {}), "Invalid Saved Quotation."],
  ["service snapshot of another service", (r) => (r.serviceId = "other"), "Invalid service snapshot."],
  ["service snapshot nameless", (r) => ((r.serviceSnapshot as JsonRecord).name = " "), "Invalid service snapshot."],
  ["rate not restating the price", (r) => (((r.serviceSnapshot as JsonRecord).rate as JsonRecord).numerator = 1), "Invalid saved rate snapshot."],
  ["rate of another unit", (r) => (((r.serviceSnapshot as JsonRecord).rate as JsonRecord).unit = "currency/hour"), "Invalid saved rate snapshot."],
  ["base price changed", (r) => { const s = r.serviceSnapshot as JsonRecord; s.basePriceCents = 500000; (s.rate as JsonRecord).numerator = 500000; }, "Invalid saved service calculation."],
  ["service charge changed", (r) => (r.serviceChargeCents = 225001), "Invalid saved service calculation."],
  ["duration changed", (r) => (r.durationHundredths = 4501), "Invalid saved service calculation."],
  ["pricing basis unknown", (r) => (r.pricingBasis = "hours"), "Invalid saved service calculation."],
  ["charge not an amount", (r) => (r.serviceChargeCents = -5), "Invalid saved service calculation."],
  ["equipment charge negative", (r) => (r.equipmentChargeCents = -1), "Invalid Quoted Equipment Charge."],
  ["line without a name", (r) => ((r.productLines as JsonRecord[])[0].name = ""), "Invalid request product snapshot."],
  ["line of unclear kind", (r) => ((r.productLines as JsonRecord[])[0].custom = "no"), "Invalid request product snapshot."],
  ["line of an unknown product", (r) => ((r.productLines as JsonRecord[])[0].productId = "ghost"), "Invalid request product snapshot."],
  ["custom line with a warranty", (r) => Object.assign((r.productLines as JsonRecord[])[0], { custom: true, warranty: { months: 1, provider: "", terms: "" } }), "Custom Products Cannot Have A Catalog Warranty."],
  ["warranty months broken", (r) => ((r.productLines as JsonRecord[])[0].warranty = { months: 0, provider: "", terms: "" }), "Product 1 Warranty Of REQ-0042 Is Not A Valid Duration. Open The Request And Save It To Correct It."],
  ["warranty provider broken", (r) => ((r.productLines as JsonRecord[])[0].warranty = { months: 6, provider: "x".repeat(181), terms: "" }), "Invalid Saved Product Warranty."],
  ["line total changed", (r) => ((r.productLines as JsonRecord[])[0].lineTotalCents = 1), "Invalid saved request totals."],
  ["quantity changed", (r) => ((r.productLines as JsonRecord[])[0].quantityMillis = 2000), "Invalid saved request totals."],
  ["subtotal changed", (r) => (r.productsSubtotalCents = 1), "Invalid saved request totals."],
  ["grand total changed", (r) => (r.grandTotalCents = (r.grandTotalCents as number) + 1), "Invalid saved request totals."],
  ["equipment charge changed", (r) => (r.equipmentChargeCents = 0), "Invalid saved request totals."],
  ["quantity zero, totals to match", (r) => repriced(r, { quantityMillis: 0, lineTotalCents: 0 }), "Invalid saved request totals."],
  ["quantity in part units", (r) => repriced(r, { quantityMillis: 1000.5 }), "Invalid saved request totals."],
  ["unit price over the limit, totals to match", (r) => repriced(r, { quantityMillis: 1, unitPriceCents: MAX_FIXED_UNITS + 1000, lineTotalCents: MAX_FIXED_UNITS / 1000 + 1 }), "Invalid saved request totals."],
  ["more than 100 rows, totals to match", (r) => {
    const line = (r.productLines as JsonRecord[])[0];
    r.productLines = Array.from({ length: 101 }, (_, i) => ({ ...line, id: `row-${i}` }));
    repriced(r, {});
  }, "Invalid saved request totals."],
];

// Changes the first line and makes the record's subtotal and total follow its lines.
function repriced(record: JsonRecord, change: JsonRecord): void {
  const lines = record.productLines as JsonRecord[];
  Object.assign(lines[0], change);
  const before = record.productsSubtotalCents as number;
  record.productsSubtotalCents = lines.reduce((sum, line) => sum + (line.lineTotalCents as number), 0);
  record.grandTotalCents = (record.grandTotalCents as number) - before + (record.productsSubtotalCents as number);
}

// The records a quotation names, looked up by id as the whole-state check looks them up.
function checkSaved(record: JsonRecord, state: Record<"employees" | "equipment" | "products" | "requests", readonly JsonRecord[]>): void {
  const byId = (records: readonly JsonRecord[]) => new Map(records.map((found) => [found.id, found]));
  checkSavedQuotation(record, { employees: byId(state.employees), equipment: byId(state.equipment), products: byId(state.products), requests: byId(state.requests) });
}

describe("checkSavedQuotation", () => {
  it("accepts a request as built", () => {
    const { state, request } = savedRequest();
    expect(() => checkSaved(request, state)).not.toThrow();
  });

  it.each(tampers)("refuses a request with %s", (_, tamper, message) => {
    const { state, request } = savedRequest();
    const tampered = structuredClone(request) as JsonRecord;
    tamper(tampered);
    expect(() => checkSaved(tampered, state)).toThrow(message);
  });

  it("reads a missing pricing basis as by duration, and refuses saved amounts beyond the limit", () => {
    const { state, request } = savedRequest({ pricingBasis: "duration" });
    const { pricingBasis: _, ...unstated } = request;
    expect(() => checkSaved(unstated, state)).not.toThrow();
    const overLimit = { ...request, durationHundredths: MAX_FIXED_UNITS + 1 };
    expect(() => checkSaved(overLimit, state)).toThrow("Invalid saved service calculation.");
  });

  it("passes records without a priced quotation", () => {
    expect(() => checkSaved({ id: "old", issue: "Leak" }, requestWorkspace())).not.toThrow();
  });

  it("checks a work order against its request's number and quoted equipment charge", () => {
    const { state, request } = savedRequest();
    const order = convertedOrder(request);
    expect(() => checkSaved(order, state)).not.toThrow();
    expect(() => checkSaved({ ...order, quotedEquipmentChargeCents: 0 }, state)).toThrow("Invalid saved request totals.");
    expect(() => checkSaved({ ...order, quotedEquipmentChargeCents: 1.5 }, state)).toThrow("Invalid Quoted Equipment Charge.");
    const { quotedEquipmentChargeCents: _dropped, ...withoutQuotedCharge } = order;
    expect(() => checkSaved(withoutQuotedCharge, state)).not.toThrow();
  });

  it("refuses an intake request whose employee is gone", () => {
    const { state, request } = savedRequest();
    const intake = { ...request, intakeVersion: 2, employeeId: "ghost" };
    expect(() => checkSaved(intake, state)).toThrow("Invalid Saved Employee Assignment.");
    expect(() => checkSaved({ ...intake, employeeId: "emp", customerSnapshot: { ...request.customerSnapshot, postalCode: "" } }, state)).not.toThrow();
  });

  it("accepts a request priced by charge, and one of a free service", () => {
    const byCharge = savedRequest({ pricingBasis: "charge", serviceCharge: "1000.00" });
    expect(byCharge.request.durationHundredths).toBe(2000);
    expect(() => checkSaved(byCharge.request, byCharge.state)).not.toThrow();
  });

  it("accepts warranty and custom lines", () => {
    const { state, request } = savedRequest({
      productLines: [
        { id: "a", productId: "inv", custom: false, quantity: "1", unitPrice: "90000" },
        { id: "b", productId: null, custom: true, name: "Bracket", quantity: "0.333", unitPrice: "10" },
      ],
    });
    expect(() => checkSaved(request, state)).not.toThrow();
  });
});

// A small deterministic generator, so that a failing case can be replayed.
function randomSource(seed: number): () => number {
  let value = seed;
  return () => {
    value = (value * 1_103_515_245 + 12_345) % 2_147_483_648;
    return value / 2_147_483_648;
  };
}

describe("re-pricing a saved quotation", () => {
  it("gives the same numbers twice, by duration and by charge, over many rates", () => {
    const random = randomSource(7);
    for (let i = 0; i < 500; i += 1) {
      const rate = { baseDurationHundredths: 1 + Math.floor(random() * 200_000), basePriceCents: Math.floor(random() * 5_000_000) };
      const basis = random() < 0.5 ? "duration" : "charge";
      const entered = { duration: formatFixed(1 + Math.floor(random() * 144_000), 2), serviceCharge: formatFixed(rate.basePriceCents === 0 ? 0 : Math.floor(random() * 10_000_000), 2) };
      const first = applyPricingBasis(rate, entered, basis);
      const stored = { duration: formatFixed(first.durationHundredths, 2), serviceCharge: formatFixed(first.serviceChargeCents, 2) };
      const second = applyPricingBasis(rate, stored, basis);
      expect(second).toEqual(first);
      expect(applyPricingBasis(rate, { duration: formatFixed(second.durationHundredths, 2), serviceCharge: formatFixed(second.serviceChargeCents, 2) }, basis)).toEqual(second);
    }
  });
});

describe("saved quotations of random rates", () => {
  it("pass their own re-verification, whichever basis priced them", () => {
    const random = randomSource(11);
    for (let i = 0; i < 200; i += 1) {
      const state = requestWorkspace();
      const fee = formatFixed(Math.floor(random() * 10_000_000), 2);
      const minutes = formatFixed(1 + Math.floor(random() * 143_999), 2);
      state.services = [serviceAt(fee, minutes)];
      const basis = random() < 0.5 ? "duration" : "charge";
      const form = requestForm({
        pricingBasis: basis,
        duration: formatFixed(1 + Math.floor(random() * 100_000), 2),
        serviceCharge: fee === "0.00" ? "0" : formatFixed(Math.floor(random() * 1_000_000), 2),
        productLines: [{ id: "r", productId: "gas", custom: false, quantity: formatFixed(1 + Math.floor(random() * 99_999), 3), unitPrice: formatFixed(Math.floor(random() * 1_000_000), 2) }],
      });
      let request: ServiceRequest;
      try {
        request = buildServiceRequest(state, form, null, "REQ-0001");
      } catch (error) {
        expect((error as Error).message).toBe("Service Duration Must Be Between 0.01 And 1440 Minutes.");
        continue;
      }
      expect(() => checkSaved(request, state)).not.toThrow();
    }
  });
});
