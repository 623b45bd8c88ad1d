import { beforeEach, describe, expect, it } from "vitest";
import type { JsonRecord } from "../values/json";
import { PDF_DATA, requestForm, requestWorkspace, typedCustomer } from "./requests.fixture";
import { buildServiceRequest, type ServiceRequest } from "./requests";
import { buildService, type Service } from "../catalogs/services";

let state: ReturnType<typeof requestWorkspace>;

beforeEach(() => {
  state = requestWorkspace();
});

function build(form: JsonRecord, stored: JsonRecord | null = null): ServiceRequest {
  return buildServiceRequest(state, form, stored, "REQ-0007");
}

function savedClientForm(overrides: JsonRecord = {}): JsonRecord {
  const { customer: _customer, ...rest } = requestForm();
  return {
    ...rest,
    intakeVersion: 3,
    clientId: "cl",
    siteId: "site",
    employeeId: "emp",
    priority: "High",
    requestedDate: "2031-03-04",
    requestedTime: "10:00",
    ...overrides,
  };
}

describe("buildServiceRequest", () => {
  it("prices a typed-customer request and makes its client and site", () => {
    const request = build(requestForm());
    expect(request).toMatchObject({
      number: "REQ-0007",
      quoteVersion: 1,
      quotation: { number: "QTN-0007", revision: 1, assignedEmployee: null, seller: { name: "Cool Air", address: "1 Main St", phone: "+94771234567", email: "hello@coolair.lk" } },
      pricingBasis: "duration",
      durationHundredths: 4500,
      serviceChargeCents: 225000,
      duration: 45,
      productsSubtotalCents: 375000,
      equipmentChargeCents: 0,
      grandTotalCents: 600000,
      currency: "LKR",
      priority: "Normal",
      contact: "+94 77 555 6666",
      issue: "AC not cooling",
      serviceSnapshot: { id: "svc", version: state.services[0].revision, basePriceCents: 450000, baseDurationHundredths: 9000 },
    });
    expect(request.productLines).toEqual([
      { id: expect.any(String), productId: "gas", custom: false, name: "Refrigerant", sku: "R32", unitOfMeasure: "Kg", purchaseCostCents: 150000, quantityMillis: 1500, unitPriceCents: 250000, lineTotalCents: 375000 },
    ]);
    expect(request.productLines[0].id).not.toBe("row1");
    expect(state.clients).toHaveLength(2);
    expect(state.clients[1]).toMatchObject({ id: request.clientId, name: "Kamal Silva", phone: "+94 77 555 6666" });
    expect(state.sites[1]).toMatchObject({ id: request.siteId, clientId: request.clientId, name: "Galle", address: "5 Beach Rd, Galle, 80000", postalCode: "80000" });
    expect("intakeVersion" in request).toBe(false);
  });

  it("reuses the site made by an earlier request at the same address", () => {
    const first = build(requestForm());
    const second = build(requestForm({ clientId: first.clientId }));
    expect(second.siteId).toBe(first.siteId);
    expect(state.sites).toHaveLength(2);
  });

  it("raises the quotation's revision on each save and keeps its number and first time", () => {
    const first = build(requestForm());
    const form = { ...requestForm({ clientId: first.clientId, siteId: first.siteId, serviceVersion: first.serviceSnapshot.version }), productLines: first.productLines.map((line) => ({ ...line, quantity: "2", unitPrice: "2500" })) };
    const second = build(form, first);
    expect(second.quotation).toMatchObject({ number: "QTN-0007", revision: 2, createdAt: first.quotation.createdAt });
    expect(second.id).toBe(first.id);
    expect(second.createdAt).toBe(first.createdAt);
    expect(second.productLines[0].id).toBe(first.productLines[0].id);
    expect(second.productsSubtotalCents).toBe(500000);
  });

  // Another tool may have written anything where the quotation keeps its revision: the next save counts from 1 again.
  it.each([[1.5], ["2"], [-1], [-0], [0], [Number.MAX_SAFE_INTEGER + 1], [[2]], [true], [""], [null]])("saves a quotation whose stored revision is %j as revision 1", (odd) => {
    const first = build(requestForm());
    const stored = { ...first, quotation: { ...first.quotation, revision: odd } };
    const form = requestForm({ clientId: first.clientId, siteId: first.siteId, serviceVersion: first.serviceSnapshot.version });
    expect(build(form, stored).quotation).toMatchObject({ number: "QTN-0007", revision: 1 });
  });

  it("keeps an earlier rate version after the service is repriced and deactivated", () => {
    const first = build(requestForm());
    const repriced = buildService({ ...state.services[0], standardFee: "6000", active: false }, state.services[0] as Service, state.services as Service[]);
    state.services = [repriced];
    const again = build(requestForm({ clientId: first.clientId, siteId: first.siteId, serviceVersion: first.serviceSnapshot.version }), first);
    expect(again.serviceChargeCents).toBe(225000);
    expect(() => build(requestForm({ clientId: first.clientId, siteId: first.siteId }), first)).toThrow("Choose an active service.");
  });

  it("prices an earlier version that the form names, and refuses one that no longer exists", () => {
    const old = state.services[0] as Service;
    state.services = [buildService({ ...old, standardFee: "9000" }, old, [old])];
    expect(build(requestForm({ serviceVersion: old.revision })).serviceChargeCents).toBe(225000);
    expect(build(requestForm()).serviceChargeCents).toBe(450000);
    expect(() => build(requestForm({ serviceVersion: "gone" }))).toThrow("The selected service rate is no longer available. Please select the service again.");
  });

  it("stores no rows when the customer provides the products", () => {
    const request = build(requestForm({ productProvider: "customer" }));
    expect(request.productLines).toEqual([]);
    expect(request.productsSubtotalCents).toBe(0);
  });

  it("copies the product's warranty policy and keeps custom items without one", () => {
    const request = build(requestForm({
      productLines: [
        { id: "a", productId: "inv", custom: false, quantity: "1", unitPrice: "90000" },
        { id: "b", productId: null, custom: true, name: " Bracket ", quantity: "2", unitPrice: "150" },
      ],
    }));
    expect(request.productLines[0]).toMatchObject({ warranty: { months: 12, provider: "Maker", terms: "Parts" }, warrantyStartDate: "", warrantyExpiry: "" });
    expect(request.productLines[1]).toEqual({ id: expect.any(String), productId: null, custom: true, name: "Bracket", sku: "", unitOfMeasure: "Piece", purchaseCostCents: null, quantityMillis: 2000, unitPriceCents: 15000, lineTotalCents: 30000 });
  });

  it("keeps a saved line of a product that became inactive", () => {
    const first = build(requestForm());
    state.products = state.products.map((product) => ({ ...product, active: false }));
    const again = build(requestForm({ clientId: first.clientId, siteId: first.siteId, serviceVersion: first.serviceSnapshot.version, productLines: first.productLines.map((line) => ({ ...line, quantity: "1", unitPrice: "1" })) }), first);
    expect(again.productLines[0].name).toBe("Refrigerant");
    expect(() => build(requestForm())).toThrow("Product 1: select an active product or explicitly add a custom item.");
  });

  it("takes a saved client's details for an intake request", () => {
    const request = build(savedClientForm());
    expect(request).toMatchObject({
      intakeVersion: 3,
      clientId: "cl",
      siteId: "site",
      employeeId: "emp",
      priority: "High",
      customerSnapshot: { name: "Nimal Perera", mobile: "+94771112223", city: "Kandy", addressLine1: "12 Lake Rd", postalCode: "20000" },
      quotation: { assignedEmployee: { id: "emp", name: "Sunil", number: "EMP-0002" } },
    });
    expect(state.clients).toHaveLength(1);
    expect(state.sites).toHaveLength(1);
  });

  it("updates a saved client only when asked", () => {
    build(requestForm({ clientId: "cl", customer: { ...typedCustomer, addressLine1: "12 Lake Rd", city: "Kandy", postalCode: "20000" } }));
    expect(state.clients[0].name).toBe("Nimal Perera");
    build(requestForm({ clientId: "cl", updateCustomer: true, customer: { ...typedCustomer, addressLine1: "12 Lake Rd", city: "Kandy", postalCode: "20000" } }));
    expect(state.clients[0]).toMatchObject({ name: "Kamal Silva", phone: "+94 77 555 6666", number: "CLT-0001" });
  });

  it("attaches active equipment with its charge", () => {
    const request = build(requestForm({ equipmentIds: ["eq"], equipmentCharge: "500" }));
    expect(request.equipmentSnapshot).toEqual([{ id: "eq", number: "EQP-0001", name: "Split AC", model: "X1", serial: "S1" }]);
    expect(request.grandTotalCents).toBe(225000 + 375000 + 50000);
  });

  it("checks the attachments", () => {
    const attachments = [{ id: "a1", name: " scan.pdf ", mime: "application/pdf", attachmentData: PDF_DATA }];
    expect(build(requestForm({ attachments })).attachments).toEqual([{ id: "a1", name: "scan.pdf", mime: "application/pdf", size: 9, attachmentData: PDF_DATA }]);
  });

  // A quoted duration of 0 would convert into a work order that can never be scheduled.
  it.each([
    [{ duration: "0" }],
    [{ duration: "1440.01" }],
    [{ pricingBasis: "charge", serviceCharge: "0.24" }],
  ])("refuses a quote of %j that no visit can hold", (overrides) => {
    expect(() => build(requestForm(overrides))).toThrow("Service Duration Must Be Between 0.01 And 1440 Minutes.");
  });

  it.each([
    ["a request with a work order", requestForm(), { orderId: "wo" }, "This request has a work order. Its agreed quotation is read-only."],
    ["an unknown service", requestForm({ serviceId: "nope" }), null, "Choose a registered service."],
    ["a bad pricing basis", requestForm({ pricingBasis: "hours" }), null, "Choose a valid pricing basis."],
    ["a typed customer without postal code", requestForm({ customer: { ...typedCustomer, postalCode: " " } }), null, "Postal code is required."],
    ["a bad customer e-mail", requestForm({ customer: { ...typedCustomer, email: "kamal" } }), null, "Enter a valid customer email address."],
    ["a missing issue", requestForm({ issue: " " }), null, "Problem or requested work is required."],
    ["no product provider", requestForm({ productProvider: "" }), null, "Choose who provides the products."],
    ["a row without a product", requestForm({ productLines: [{ id: "r", productId: "", custom: false, quantity: "1", unitPrice: "1" }] }), null, "Product 1: select an active product or explicitly add a custom item."],
    ["a row of unclear kind", requestForm({ productLines: [{ id: "r", productId: "gas", custom: "no", quantity: "1", unitPrice: "1" }] }), null, "Product 1: choose a registered product or explicitly add a custom item."],
    ["a product row that is not an object", requestForm({ productLines: [null] }), null, "Product 1: choose a registered product or explicitly add a custom item."],
    ["a custom row without a name", requestForm({ productLines: [{ id: "r", productId: null, custom: true, name: "", quantity: "1", unitPrice: "1" }] }), null, "Product 1 name is required."],
    ["an unknown client", requestForm({ clientId: "ghost" }), null, "Choose a valid customer."],
    ["a site of another client", requestForm({ siteId: "site" }), null, "Choose a site belonging to this customer."],
    ["a site at another address", requestForm({ clientId: "cl", siteId: "site" }), null, "The service address differs from the selected site. Choose a new site from the entered address."],
    ["an asset of another site", requestForm({ assetId: "asset" }), null, "Choose equipment belonging to the selected site."],
    ["a charge without equipment", requestForm({ equipmentCharge: "500.00" }), null, "Select Equipment Before Adding An Equipment Charge."],
    ["retired equipment", requestForm({ equipmentIds: ["retired"] }), null, "Choose Active Equipment."],
    ["an inactive employee", requestForm({ employeeId: "ghost" }), null, "Choose An Active Employee."],
    ["five attachments", requestForm({ attachments: Array.from({ length: 5 }, (_, i) => ({ id: `a${i}` })) }), null, "Attach Up To Four Photos Or Documents."],
  ])("refuses %s", (_, form, stored, message) => {
    expect(() => build(form, stored)).toThrow(message);
  });

  it.each([
    ["no employee", { employeeId: "" }, "Assign An Employee."],
    ["an employee outside the service", { employeeId: "cctv" }, "Assign An Employee In The Selected Service Category."],
    ["no priority", { priority: "Soon" }, "Choose A Valid Priority."],
    ["no requested date", { requestedDate: "", requestedTime: "" }, "Choose A Requested Date."],
    ["an unknown client", { clientId: "ghost" }, "Select A Saved Client."],
  ])("refuses an intake request with %s", (_, overrides, message) => {
    expect(() => build(savedClientForm(overrides))).toThrow(message);
  });

  it("refuses an intake request when the saved client lacks a phone", () => {
    state.clients[0] = { ...state.clients[0], phone: "", mobile: "" };
    expect(() => build(savedClientForm())).toThrow("Primary Number Is Required. Update The Client Profile.");
  });

  it("checks an intake request's visit against the employee's other visits", () => {
    state.orders.push({ id: "wo", employeeId: "emp", date: "2031-03-04", time: "09:30", duration: 60, status: "Scheduled" });
    expect(() => build(savedClientForm())).toThrow("Employee Has An Overlapping Visit. Choose Another Employee Or Time.");
    expect(build(savedClientForm({ requestedTime: "10:30" })).requestedTime).toBe("10:30");
  });
});
