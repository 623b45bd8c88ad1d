import { describe, expect, it } from "vitest";
import { buildInvoice, type InvoiceState } from "./invoices";
import type { JsonRecord } from "../values/json";

const services = [
  { id: "fixed", name: "AC Repair", pricingType: "Fixed Rate", standardFeeCents: 450000 },
  { id: "nofee", name: "Inspection", pricingType: "Fixed Rate", standardFeeCents: null },
  { id: "hourly", name: "AC Servicing", pricingType: "Hourly Labor", standardFeeCents: null },
  { id: "untyped", name: "Visit", pricingType: "", standardFeeCents: null },
];
const employees = [
  { id: "emp", name: "Sunil", hourlyLaborCostCents: 150000 },
  { id: "cheap", name: "Kasun", hourlyLaborCostCents: 100 },
  { id: "nocost", name: "Ruwan", hourlyLaborCostCents: null },
];
const state: InvoiceState = { services, employees };
const NOW = "2025-01-31T04:05:06.789Z";

const order = (fields: JsonRecord = {}): JsonRecord => ({ id: "o1", number: "WO-0042", status: "Completed", serviceId: "fixed", employeeId: "emp", labor: 0, ...fields });

describe("buildInvoice", () => {
  it.each<[string, JsonRecord, JsonRecord]>([
    ["a fixed rate bills the standard fee", order(), { number: "INV-0042", billingBasis: "Fixed Rate", serviceChargeCents: 450000, grandTotalCents: 450000, hourlyCostCents: null, laborHours: null, currency: "LKR" }],
    ["2.5 hours at 1,500.00 an hour", order({ serviceId: "hourly", labor: 2.5 }), { billingBasis: "Hourly Labor", serviceChargeCents: 375000, laborHours: 2.5, hourlyCostCents: 150000, employeeName: "Sunil" }],
    ["0.3333 hours at 1.00 an hour", order({ serviceId: "hourly", employeeId: "cheap", labor: "0.3333" }), { serviceChargeCents: 33, laborHours: 0.3333 }],
    ["no labour counts 0 hours", order({ serviceId: "hourly", labor: "" }), { serviceChargeCents: 0, laborHours: 0 }],
    [
      "the agreed quotation while the quoted service is worked",
      order({ quoteVersion: 1, serviceChargeCents: 225000, workServiceId: "fixed", equipmentChargeCents: 50000, currency: "USD" }),
      { billingBasis: "Agreed Quotation", serviceChargeCents: 225000, equipmentChargeCents: 50000, grandTotalCents: 275000, pricingType: "Fixed Rate", currency: "USD" },
    ],
    ["the new service's pricing type once the work service changed", order({ quoteVersion: 1, serviceChargeCents: 225000, workServiceId: "hourly", labor: 1 }), { billingBasis: "Hourly Labor", serviceChargeCents: 150000, serviceId: "hourly" }],
    [
      "the order's own service snapshot when it carries a price",
      order({ serviceId: "untyped", catalogServiceSnapshot: { id: "old", name: "Old Repair", pricingType: "Fixed Rate", standardFeeCents: 1000 } }),
      { serviceId: "old", serviceName: "Old Repair", serviceChargeCents: 1000 },
    ],
    [
      "materials with their units and warranties",
      order({
        materialLines: [
          { id: "l1", name: "Gas", quantityMillis: 1500, unitPriceCents: 1000, lineTotalCents: 1500 },
          { id: "l2", name: "Inverter", unitOfMeasure: "Set", quantityMillis: 1000, unitPriceCents: 500, lineTotalCents: 500, warranty: { months: 12, provider: "Maker", terms: "Parts" }, warrantyStartDate: "2025-01-01", warrantyExpiry: "2026-01-01" },
        ],
      }),
      {
        productsSubtotalCents: 2000,
        grandTotalCents: 452000,
        materials: [
          { name: "Gas", quantityMillis: 1500, unitPriceCents: 1000, lineTotalCents: 1500, unitOfMeasure: "Piece" },
          { name: "Inverter", quantityMillis: 1000, unitPriceCents: 500, lineTotalCents: 500, unitOfMeasure: "Set", warranty: { months: 12, provider: "Maker", terms: "Parts" }, warrantyStartDate: "2025-01-01", warrantyExpiry: "2026-01-01" },
        ],
      },
    ],
  ])("%s", (_name, given, expected) => {
    expect(buildInvoice(state, given, false, NOW)).toMatchObject({ orderId: "o1", createdAt: NOW, ...expected });
  });

  it.each<[string, JsonRecord, string]>([
    ["an order not yet completed", order({ status: "Scheduled" }), "Complete The Work Order Before Generating An Invoice."],
    [
      "a warranty line without its supply date",
      order({ materialLines: [{ id: "l", name: "Inverter", quantityMillis: 1000, unitPriceCents: 1, lineTotalCents: 1, warranty: { months: 12, provider: "Maker", terms: "Parts" }, warrantyStartDate: "", warrantyExpiry: "" }] }),
      "Enter The Supplied Date For Inverter To Start Its Warranty.",
    ],
    ["no service", order({ serviceId: "gone" }), "Select A Service Before Generating An Invoice."],
    ["a fixed rate without a fee", order({ serviceId: "nofee" }), "Enter A Standard Fee For This Service."],
    ["a service without a pricing type", order({ serviceId: "untyped" }), "Choose A Pricing Type For This Service."],
    ["hourly work by an employee without a cost", order({ serviceId: "hourly", employeeId: "nocost", labor: 1 }), "Set The Assigned Employee Hourly Labor Cost."],
    ["labour hours that are not a number", order({ serviceId: "hourly", labor: "two" }), "Labor Hours must be a valid non-negative number."],
    ["an hourly charge beyond the limit", order({ serviceId: "hourly", labor: "900000000" }), "Invoice Total Is Too Large."],
    ["an agreed charge that is not an amount", order({ quoteVersion: 1, serviceChargeCents: -5 }), "Invalid Agreed Service Charge."],
    ["a negative equipment charge", order({ equipmentChargeCents: -1 }), "Invalid Equipment Charge."],
  ])("refuses %s", (_name, given, message) => {
    expect(() => buildInvoice(state, given, false, NOW)).toThrow(message);
  });

  // The service editor and the employee editor show a stored fee or cost that
  // is not an amount empty, as none; the invoice that needs it asks for it.
  it.each([1.5, "1.5", "250000", -1, "", Number.NaN, Number.MAX_SAFE_INTEGER + 2, { cents: 450000 }])("asks for a fee or an hourly cost stored as %j", (odd) => {
    const oddState: InvoiceState = {
      services: services.map((service) => (service.id === "fixed" ? { ...service, standardFeeCents: odd } : service)),
      employees: employees.map((employee) => (employee.id === "emp" ? { ...employee, hourlyLaborCostCents: odd as number } : employee)),
    };
    const snapshot = { id: "old", name: "Old Repair", pricingType: "Fixed Rate", standardFeeCents: odd };
    expect(() => buildInvoice(oddState, order(), false, NOW)).toThrow("Enter A Standard Fee For This Service.");
    expect(() => buildInvoice(state, order({ catalogServiceSnapshot: snapshot }), false, NOW)).toThrow("Enter A Standard Fee For This Service.");
    expect(() => buildInvoice(oddState, order({ serviceId: "hourly", labor: 1 }), false, NOW)).toThrow("Set The Assigned Employee Hourly Labor Cost.");
  });

  // Another tool may have stored anything where a line keeps its amounts; the
  // invoice asks for the amount as the editor does instead of billing a total.
  const gas = { id: "l1", name: "Gas", quantityMillis: 1500, unitPriceCents: 1000, lineTotalCents: 1500 };
  it.each([1.5, "1.5", "250000", -1, null, "", "NaN", Number.MAX_SAFE_INTEGER + 2, { millis: 1500 }])("refuses a second line whose stored quantity or unit price is %j", (odd) => {
    const lines = (fields: JsonRecord) => order({ materialLines: [gas, { ...gas, id: "l2", ...fields }] });
    for (const preview of [false, true]) {
      expect(() => buildInvoice(state, lines({ quantityMillis: odd }), preview, NOW)).toThrow("Product 2 quantity must be a valid non-negative number.");
      expect(() => buildInvoice(state, lines({ unitPriceCents: odd }), preview, NOW)).toThrow("Product 2 unit price must be a valid non-negative number.");
    }
  });

  it("previews an order that is neither completed nor supplied", () => {
    const preview = order({ status: "In Progress", materialLines: [{ id: "l", name: "Inverter", quantityMillis: 1000, unitPriceCents: 1, lineTotalCents: 1, warranty: { months: 12, provider: "Maker", terms: "Parts" } }] });
    expect(buildInvoice(state, preview, true, NOW)).toMatchObject({ grandTotalCents: 450001 });
  });

  it("gives an invoiced order its stored invoice unchanged", () => {
    const invoice = buildInvoice(state, order(), false, NOW);
    expect(buildInvoice(state, order({ invoice, serviceId: "hourly" }), false, "2026-01-01T00:00:00.000Z")).toBe(invoice);
  });
});
