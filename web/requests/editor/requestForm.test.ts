import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../../rules/values/json";
import { requestWorkspace, serviceAt } from "../../rules/requests/requests.fixture";
import { serviceRateSnapshot } from "../../rules/catalogs/serviceRates";
import { clientSuggestionDetail, clientSuggestionName } from "./clientChoices";
import { liveQuotation } from "./liveQuotation";
import { requestToForm, type RequestForm } from "../../rules/requests/requestForm";
import { chooseClient, chooseService, editCharge, editDuration, typeClient } from "./requestForm";

const state = requestWorkspace();
const template = { clientId: "", siteId: "", assetId: "", priority: "Normal", issue: "", contact: "", preferred: "", serviceId: "" };
const rate = serviceRateSnapshot(serviceAt("4500", "90"));

/** A saved request as the native side answers it: keys in byte order. */
const savedRequest: JsonRecord = {
  clientId: "cl", currency: "LKR", durationHundredths: 4500, employeeId: "emp", equipmentChargeCents: 0, equipmentIds: [], id: "r1",
  intakeVersion: 3, issue: "Noisy", pricingBasis: "duration", priority: "High", productProvider: "company",
  productLines: [{ id: "l1", productId: "gas", custom: false, name: "Refrigerant", sku: "R32", quantityMillis: 1500, unitPriceCents: 250000, lineTotalCents: 375000 }],
  requestedDate: "2030-01-02", requestedTime: "10:00", serviceChargeCents: 225000, serviceId: "svc", serviceSnapshot: rate, siteId: "site", assetId: "asset",
};

describe("requestToForm", () => {
  it.each([
    {
      name: "a new request is strict, with the customer provider and no service",
      request: template,
      expected: { intakeVersion: 3, clientId: "", serviceId: "", serviceSnapshot: null, duration: "", serviceCharge: "", productProvider: "customer", productLines: [], currency: "LKR", pricingBasis: "duration" },
    },
    {
      name: "a new request for a client takes its saved snapshot and matching site",
      request: { ...template, clientId: "cl", siteId: "site" },
      expected: { clientId: "cl", siteId: "site", customer: expect.objectContaining({ name: "Nimal Perera", city: "Kandy", postalCode: "20000" }) },
    },
    {
      name: "a saved request keeps its snapshot, figures, site and asset; rows become texts",
      request: savedRequest,
      expected: {
        id: "r1", intakeVersion: 3, serviceId: "svc", serviceQuery: "AC Repair", duration: "45", serviceCharge: "2250.00", siteId: "site", assetId: "asset",
        productLines: [expect.objectContaining({ id: "l1", query: "Refrigerant", quantity: "1.500", unitPrice: "2500.00" })],
      },
    },
    {
      name: "a legacy request without a version or snapshot is version 2, priced from the catalog service",
      request: { id: "old", clientId: "cl", serviceId: "svc", issue: "Old" },
      expected: { intakeVersion: 2, serviceId: "svc", duration: "90", serviceCharge: "4500.00", equipmentNeeded: false, employeeId: "" },
    },
    {
      name: "a request naming a service whose rate cannot be read has no service",
      request: { ...template, serviceId: "broken" },
      expected: { serviceId: "", serviceSnapshot: null, serviceQuery: "" },
    },
    {
      name: "a request without a client keeps its typed customer",
      request: { id: "typed", customerSnapshot: { name: "Kamal", city: "Galle" } },
      expected: { clientId: "", siteId: "", customer: expect.objectContaining({ name: "Kamal", city: "Galle", mobile: "" }) },
    },
  ])("$name", ({ request, expected }) => {
    const withBroken = { ...state, services: [...state.services, { id: "broken", name: "Broken", duration: "x", price: "1" }] };
    expect(requestToForm(withBroken, request)).toMatchObject(expected);
  });

  // Another tool may have stored anything where the program stores an amount.
  describe.each([
    ["a fraction of a unit", 1.5],
    ["a decimal text", "1.5"],
    ["a text of digits", "250000"],
    ["a negative amount", -1],
    ["the empty text", ""],
    ["a text that is not a number", "NaN"],
    ["a number past the safe integers", Number.MAX_SAFE_INTEGER + 2],
    ["an object", { cents: 1 }],
  ])("a saved request holding %s as an amount", (_name, odd) => {
    it("opens with that amount empty, priced by its charge", () => {
      const line = (savedRequest.productLines as JsonRecord[])[0];
      const form = requestToForm(state, {
        ...savedRequest,
        serviceChargeCents: odd,
        equipmentChargeCents: odd,
        productLines: [{ ...line, quantityMillis: odd }, { ...line, id: "l2", unitPriceCents: odd }],
      });
      expect(form).toMatchObject({ duration: "45", serviceCharge: "", pricingBasis: "charge", equipmentCharge: "" });
      expect(form.productLines.map((row) => [row.quantity, row.unitPrice])).toEqual([["", "2500.00"], ["1.500", ""]]);
      expect(liveQuotation(form)).toMatchObject({ serviceChargeCents: null, productsSubtotalCents: null, grandTotalCents: null, warning: "Service charge must be a valid non-negative number." });
    });

    it("opens with its duration empty and keeps its basis while the charge is an amount", () => {
      const form = requestToForm(state, { ...savedRequest, durationHundredths: odd });
      expect(form).toMatchObject({ duration: "", serviceCharge: "2250.00", pricingBasis: "duration" });
      expect(liveQuotation(form).warning).toBe("Service duration must be a valid non-negative number.");
    });
  });
});

describe("service and pricing edits", () => {
  const fresh = (): RequestForm => chooseService(requestToForm(state, template), state.services[0] as JsonRecord);

  it("choosing a service prices it by duration and clears another service's employee", () => {
    const chosen = fresh();
    expect(chosen).toMatchObject({ serviceId: "svc", duration: "90", serviceCharge: "4500.00", pricingBasis: "duration" });
    expect(chooseService({ ...chosen, employeeId: "emp" }, state.services[0] as JsonRecord).employeeId).toBe("emp");
    expect(chooseService({ ...chosen, employeeId: "emp" }, { ...state.services[0], id: "other" } as JsonRecord).employeeId).toBe("");
  });

  it.each([
    { name: "a duration edit prices the charge", edit: (f: RequestForm) => editDuration(f, "45"), expected: { duration: "45", serviceCharge: "2250.00", pricingBasis: "duration" } },
    { name: "an unparsable duration clears the charge", edit: (f: RequestForm) => editDuration(f, "4x"), expected: { duration: "4x", serviceCharge: "" } },
    { name: "a charge edit gives the duration", edit: (f: RequestForm) => editCharge(f, "1500"), expected: { duration: "30", pricingBasis: "charge" } },
    { name: "an unparsable charge clears the duration", edit: (f: RequestForm) => editCharge(f, "-1"), expected: { duration: "" } },
  ])("$name", ({ edit, expected }) => {
    expect(edit(fresh())).toMatchObject(expected);
  });

  it("a free service keeps its duration when a charge is typed", () => {
    const free = chooseService(requestToForm(state, template), { ...serviceAt("0", "60") } as JsonRecord);
    const edited = editCharge(free, "100");
    expect(edited.duration).toBe("60");
    expect(liveQuotation(edited).warning).toBe("This service is free. Its service charge must remain zero; duration is still editable.");
  });
});

describe("client choice", () => {
  it("a saved client becomes the customer; typing clears it", () => {
    const { form, failure } = chooseClient(state, requestToForm(state, template), state.clients[0]);
    expect(failure).toBe("");
    expect(form).toMatchObject({ clientId: "cl", siteId: "site", customer: { name: "Nimal Perera" } });
    expect(typeClient(form, "Ni")).toMatchObject({ clientId: "", siteId: "", customer: { name: "Ni", mobile: "" } });
  });

  it("a client whose profile cannot make a customer gives the message", () => {
    const broken = { ...state.clients[0], id: "nophone", mobile: "", phone: "" };
    const { form, failure } = chooseClient({ ...state, clients: [broken] }, requestToForm(state, template), broken);
    expect(failure).toMatch(/Update The Client Profile\.$/);
    expect(form.clientId).toBe("nophone");
  });
});

describe("client suggestions", () => {
  it.each([
    ["a client with a mobile", { name: "Sea View Hotel", number: "CLT-0101", mobile: "+94771234567" }, "CLT-0101 · +94 77 123 4567", "Sea View Hotel, CLT-0101, +94 77 123 4567"],
    ["a client without a phone", { name: "Sea View Hotel", number: "CLT-0101" }, "CLT-0101", "Sea View Hotel, CLT-0101"],
    ["a client not numbered yet", { name: "Sea View Hotel", phone: "+94112345678" }, "+94 11 234 5678", "Sea View Hotel, +94 11 234 5678"],
  ])("show and name %s with a break between its texts", (_name, client, detail, spoken) => {
    expect(clientSuggestionDetail(client)).toBe(detail);
    expect(clientSuggestionName(client)).toBe(spoken);
  });
});

describe("liveQuotation", () => {
  const base = chooseService(requestToForm(state, template), state.services[0] as JsonRecord);
  const row = (quantity: string, unitPrice: string) => ({ id: "r", productId: "gas", custom: false, quantity, unitPrice });
  it.each([
    { name: "no service: nothing but the products", form: requestToForm(state, template), expected: { serviceChargeCents: null, productsSubtotalCents: 0, grandTotalCents: null, warning: "" } },
    { name: "service only", form: base, expected: { durationHundredths: 9000, serviceChargeCents: 450000, productsSubtotalCents: 0, grandTotalCents: 450000 } },
    { name: "company products are added", form: { ...base, productProvider: "company", productLines: [row("1.5", "2500")] }, expected: { productsSubtotalCents: 375000, grandTotalCents: 825000 } },
    { name: "customer-provided products count as 0 while the rows stay", form: { ...base, productLines: [row("1.5", "2500")] }, expected: { productsSubtotalCents: 0, grandTotalCents: 450000 } },
    { name: "a row that does not price leaves the subtotal and total empty", form: { ...base, productProvider: "company", productLines: [row("0", "1")] }, expected: { productsSubtotalCents: null, grandTotalCents: null, warning: "" } },
    { name: "a row that is not an object does not throw", form: { ...base, productProvider: "company", productLines: [null as unknown as JsonRecord] }, expected: { productsSubtotalCents: null, grandTotalCents: null } },
    { name: "an equipment charge without equipment counts as 0", form: { ...base, equipmentCharge: "500" }, expected: { equipmentChargeCents: null, grandTotalCents: 450000 } },
    { name: "an equipment charge with equipment is added", form: { ...base, equipmentIds: ["eq"], equipmentCharge: "500" }, expected: { equipmentChargeCents: 50000, grandTotalCents: 500000 } },
    { name: "an unparsable equipment charge empties the total", form: { ...base, equipmentIds: ["eq"], equipmentCharge: "5x" }, expected: { equipmentChargeCents: null, grandTotalCents: null } },
    { name: "an unparsable duration warns and empties the figures", form: editDuration(base, "abc"), expected: { serviceChargeCents: null, grandTotalCents: null, warning: "Service duration must be a valid non-negative number." } },
    { name: "a saved request with its snapshot", form: requestToForm(state, savedRequest), expected: { durationHundredths: 4500, serviceChargeCents: 225000, productsSubtotalCents: 375000, grandTotalCents: 600000 } },
  ])("$name", ({ form, expected }) => {
    expect(liveQuotation(form as RequestForm)).toMatchObject(expected);
  });
});
