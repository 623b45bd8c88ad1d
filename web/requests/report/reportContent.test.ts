import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../../rules/values/json";
import { PDF_DATA, PNG_DATA } from "../../rules/requests/requests.fixture";
import { withOrder } from "../../rules/workspace/workflow.fixture";
import { fixtureWorkspace } from "../../rules/workspace/workspace.fixture";
import { serviceReportContent, type ReportItem } from "./reportContent";

const JPEG_DATA = "data:image/jpeg;base64,/9j/4AAQ";
const fieldsOf = (items: readonly ReportItem[]) =>
  Object.fromEntries(items.flatMap((item) => (item.kind === "field" ? [[item.label, item.value]] : [])));
const imagesOf = (items: readonly ReportItem[]) => items.flatMap((item) => (item.kind === "image" ? [[item.source, item.maxHeight]] : []));

function quotedOrder(overrides: JsonRecord = {}) {
  const { state, order } = withOrder();
  return { state, order: { ...order, ...overrides } };
}

// An older order: no quotation, a client and site by id, an asset record.
function legacyOrder(overrides: JsonRecord = {}) {
  const state = fixtureWorkspace();
  state.assets = [{ id: "asset", siteId: "site", name: "Roof unit", serial: "RU-9" }];
  const order = { id: "o", number: "WO-0003", clientId: "cl", siteId: "", status: "In Progress", date: "", time: "", duration: 60, serviceName: "Repair", labor: "", checklist: [], parts: [], photos: [], ...overrides };
  return { state, order };
}

describe("serviceReportContent", () => {
  it("shows the quotation's fields only for an order made from a quotation", () => {
    const quoted = quotedOrder();
    const withQuote = fieldsOf(serviceReportContent(quoted.state, quoted.order, "Owner", "now"));
    expect(withQuote).toMatchObject({
      "Agreed service charge": "LKR 2,250.00",
      "Product provider": "Our company provides products",
      "Quoted products": "Refrigerant · 2.000 × LKR 2,500.00 = LKR 5,000.00",
      "Products subtotal": "LKR 5,000.00",
      "Agreed grand total": "LKR 7,250.00",
    });
    const legacy = legacyOrder();
    const without = fieldsOf(serviceReportContent(legacy.state, legacy.order, "Owner", "now"));
    for (const label of ["Agreed service charge", "Product provider", "Quoted products", "Agreed grand total"]) expect(without).not.toHaveProperty(label);
  });

  it.each([
    ["a customer provides the products", { productProvider: "customer", customerEquipmentNotes: "" }, "No company product charges"],
    ["the company quoted no products", { productLines: [] }, "No products required"],
  ])("quotes products when %s", (_name, overrides, shown) => {
    const { state, order } = quotedOrder(overrides);
    expect(fieldsOf(serviceReportContent(state, order, "Owner", "now"))["Quoted products"]).toBe(shown);
  });

  it("shows the service charge as the billing preview formats it", () => {
    const { state, order } = quotedOrder();
    expect(fieldsOf(serviceReportContent(state, order, "Owner", "now")).Service).toBe(`${order.serviceName} · LKR 2,250.00`);
  });

  it.each([
    ["the order's registered equipment", { equipmentIds: ["eq"] }, "EQP-0001 · Split AC"],
    ["equipment that left the registry, from the snapshot", { equipmentIds: ["gone"], equipmentSnapshot: [{ id: "gone", number: "EQP-0009", name: "Old AC" }] }, "EQP-0009 · Old AC"],
    ["an older asset with its serial", { assetId: "asset" }, "Roof unit · RU-9"],
    ["nothing registered", {}, "No registered asset"],
  ])("lists as equipment %s", (_name, overrides, shown) => {
    const { state, order } = legacyOrder(overrides);
    expect(fieldsOf(serviceReportContent(state, order, "Owner", "now")).Equipment).toBe(shown);
  });

  it("always draws the labour, at least 0 hours, and the site without a snapshot as ' · '", () => {
    const { state, order } = legacyOrder();
    const fields = fieldsOf(serviceReportContent(state, order, "Owner", "now"));
    expect(fields).toMatchObject({ Labor: "0 hours", Site: " · ", Visit: "Unscheduled  · 60 minutes", "Report prepared": "now · Owner" });
  });

  it("draws only picture data URLs, and the signature only as PNG", () => {
    const attachments = [
      { id: "a", name: "before.jpg", mime: "image/jpeg", attachmentData: JPEG_DATA },
      { id: "b", name: "sheet.pdf", mime: "application/pdf", attachmentData: PDF_DATA },
      { id: "c", name: "odd.png", mime: "image/png", attachmentData: "data:text/html;base64,PGI+" },
    ];
    const cases: Array<[JsonRecord, Array<[string, number]>, JsonRecord]> = [
      [{ signature: PNG_DATA, attachments, photos: [PNG_DATA, "javascript:alert(1)"] }, [[PNG_DATA, 220], [JPEG_DATA, 950], [PNG_DATA, 950]], { "Attached photo": "before.jpg" }],
      [{ signature: JPEG_DATA, signoffReason: "Customer away" }, [], { "Sign-off unavailable": "Customer away" }],
    ];
    for (const [overrides, images, fields] of cases) {
      const { state, order } = legacyOrder(overrides);
      const items = serviceReportContent(state, order, "Owner", "now");
      expect(imagesOf(items)).toEqual(images);
      expect(fieldsOf(items)).toMatchObject(fields);
    }
  });

  // Another tool may have written anything where the order keeps an amount:
  // the report leaves such a value out and bills nothing made up from it.
  it.each([1.5, "250000", -1])("leaves out the stored amounts that are %j and bills nothing", (odd) => {
    const { state, order } = quotedOrder();
    const line = (order.productLines as JsonRecord[])[0];
    const stored = { ...order, serviceChargeCents: odd, grandTotalCents: odd, productLines: [{ ...line, quantityMillis: odd }], materialLines: [{ ...line, unitPriceCents: odd }] };
    const fields = fieldsOf(serviceReportContent(state, stored, "Owner", "now"));
    expect(fields).toMatchObject({
      "Agreed service charge": "",
      "Quoted products": "Refrigerant ·  × LKR 2,500.00 = LKR 5,000.00",
      "Agreed grand total": "",
      "Products used": "Refrigerant · 2.000 ×  = LKR 5,000.00",
      Service: String(order.serviceName),
    });
    expect(fields).not.toHaveProperty("Billable grand total");
  });

  it("leaves the billing lines out when the order cannot be priced", () => {
    const { state, order } = legacyOrder({ serviceId: "missing" });
    const fields = fieldsOf(serviceReportContent(state, order, "Owner", "now"));
    expect(fields).not.toHaveProperty("Billable grand total");
    expect(fields.Service).toBe("Repair");
  });
});
