import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../../rules/values/json";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { currentRequest, quotationNumberOf, requestDetailsView } from "./requestDetails";

const legacy: JsonRecord = { id: "r1", number: "REQ-0001", clientId: "cl", siteId: "site", issue: "Not cooling", priority: "High", requestedDate: "2026-05-03", requestedTime: "10:30" };

const priced: JsonRecord = {
  id: "r2",
  number: "REQ-0002",
  quoteVersion: 1,
  quotation: { number: "QTN-0002" },
  currency: "USD",
  customerSnapshot: { name: "Kamal", mobile: "", secondaryPhone: "0112", email: "k@x.lk", nic: "", addressLine1: "5 Beach Rd", addressLine2: "", city: "Galle", postalCode: "80000" },
  serviceSnapshot: { name: "AC Repair", description: "Repair", baseDurationHundredths: 6000, basePriceCents: 450000 },
  durationHundredths: 12550,
  serviceChargeCents: 941250,
  productProvider: "company",
  productLines: [
    { id: "a", name: "Gas", sku: "R32", custom: false, quantityMillis: 125, unitPriceCents: 1000, lineTotalCents: 125 },
    { id: "b", name: "Bracket", sku: "", custom: true, quantityMillis: 3000, unitPriceCents: 500, lineTotalCents: 1500 },
    { id: "c", name: "Inverter", sku: "", custom: false, quantityMillis: 1000, unitPriceCents: 100, lineTotalCents: 100, warranty: { months: 12, provider: "Maker", terms: "" } },
  ],
  productsSubtotalCents: 1725,
  equipmentChargeCents: 0,
  grandTotalCents: 942975,
  equipmentSnapshot: [{ id: "e", number: "EQP-0001", name: "Split AC" }],
};

function workspace(requests: JsonRecord[] = [legacy, priced]): WorkspaceState {
  return {
    settings: { currency: "LKR" },
    clients: [{ id: "cl", number: "CLT-0007", name: "Nimal", phone: "0771112223", mobile: "", email: "" }],
    sites: [{ id: "site", clientId: "cl", address: "12 Lake Rd, Kandy", city: "Kandy", postalCode: "20000" }],
    requests,
  } as unknown as WorkspaceState;
}

describe("requestDetailsView", () => {
  it("shows a legacy request with its client and site, and no quotation", () => {
    const view = requestDetailsView(workspace(), legacy);
    expect(view).toMatchObject({
      title: "Quotation · QTN-0001",
      status: "Awaiting Dispatch",
      customerName: "Nimal",
      address: "12 Lake Rd, Kandy, Kandy, 20000",
      contacts: [["Mobile", "0771112223"]],
      clientNumber: "CLT-0007",
      requestedVisit: "Requested visit · 2026-05-03 10:30 · High priority",
      quotation: null,
    });
  });

  it("shows a priced quotation as saved, in the request's currency", () => {
    const view = requestDetailsView(workspace(), priced);
    expect(view.title).toBe("Quotation · QTN-0002");
    expect(view.address).toBe("5 Beach Rd, Galle, 80000");
    expect(view.contacts).toEqual([["Secondary Phone", "0112"], ["Email", "k@x.lk"]]);
    expect(view.clientNumber).toBe("");
    expect(view.equipment).toEqual(["EQP-0001 · Split AC"]);
    expect(view.quotation).toMatchObject({
      baseRate: "Base: 60 minutes · USD 4,500.00",
      minuteRate: "USD 75 / minute",
      duration: "125.5 minutes",
      serviceCharge: "USD 9,412.50",
      totals: [["Service charge", "USD 9,412.50"], ["Products subtotal", "USD 17.25"], ["Grand total", "USD 9,429.75"]],
    });
  });

  it.each([
    ["a quantity of 0.125", 0, { quantity: "0.125", kind: "R32", warranty: "" }],
    ["a custom item of 3", 1, { quantity: "3", kind: "Custom item" }],
    ["a registered product under warranty", 2, { quantity: "1", kind: "Registered product", warranty: "12 Months Warranty From Supply · Maker" }],
  ])("%s", (_name, index, expected) => {
    expect(requestDetailsView(workspace(), priced).quotation?.lines[index]).toMatchObject(expected);
  });

  it.each([[1.5], ["12"], [0], [121], [[12]], [true]])("shows a line whose stored warranty months are %j without a duration", (odd) => {
    const lines = (priced.productLines as JsonRecord[]).map((line) => (line.id === "c" ? { ...line, warranty: { months: odd, provider: "Maker" } } : line));
    expect(requestDetailsView(workspace(), { ...priced, productLines: lines }).quotation?.lines[2]).toMatchObject({ warranty: "Warranty From Supply · Maker" });
  });

  it.each([[1.5], ["6000"], [-100], [[6000]], [true]])("shows a stored duration of %j empty, never a unit without a figure", (odd) => {
    const request = { ...priced, durationHundredths: odd, serviceSnapshot: { ...(priced.serviceSnapshot as JsonRecord), baseDurationHundredths: odd } };
    expect(requestDetailsView(workspace(), request).quotation).toMatchObject({ baseRate: "Base: USD 4,500.00", duration: "" });
  });

  it("shows no product lines when the customer provides the products, and an equipment charge above 0", () => {
    const customerProvides = { ...priced, productProvider: "customer", customerEquipmentNotes: "Own gas", equipmentChargeCents: 2500 };
    const quotation = requestDetailsView(workspace(), customerProvides).quotation;
    expect(quotation).toMatchObject({ companyProvides: false, customerNotes: "Own gas", lines: [] });
    expect(quotation?.totals).toContainEqual(["Equipment charge", "USD 25.00"]);
  });
});

describe("currentRequest", () => {
  it("follows a conversion made elsewhere", () => {
    const converted = { ...legacy, orderId: "o1" };
    const shown = currentRequest(workspace([converted]), legacy);
    expect(requestDetailsView(workspace([converted]), shown)).toMatchObject({ status: "Work Order Created", orderId: "o1" });
  });

  it("keeps the given request when the workspace no longer has it", () => {
    expect(currentRequest(workspace([]), legacy)).toBe(legacy);
  });
});

describe("small texts", () => {
  it("names a quotation after its request when it has no number of its own", () => {
    expect(quotationNumberOf({ number: "REQ-0042" })).toBe("QTN-0042");
  });
});
