import { billingRecords, documentRow, invoiceDetailFields, readyRow, searchBilling, type BillingKind, type BillingState } from "./billingRows";

const invoice = (number: string, fields: Record<string, unknown> = {}) => ({
  number,
  currency: "LKR",
  serviceName: "AC Servicing",
  serviceChargeCents: 450000,
  equipmentChargeCents: 0,
  productsSubtotalCents: 0,
  grandTotalCents: 450000,
  materials: [],
  createdAt: "2026-03-01T20:00:00.000Z",
  ...fields,
});

const state: BillingState = {
  settings: { currency: "USD" },
  clients: [{ id: "cl", name: "Nimal Perera" }],
  requests: [
    { id: "r1", number: "REQ-0001", quoteVersion: 1, clientId: "cl", grandTotalCents: 123456, currency: "LKR", quotation: { number: "QTN-0001", createdAt: "2026-01-31T19:00:00.000Z" } },
    { id: "r2", number: "REQ-0002", quoteVersion: 1, customerSnapshot: { name: "Kamal Silva" }, clientId: "cl", grandTotalCents: 5000, quotation: { number: "" } },
    { id: "r3", number: "REQ-0003", quoteVersion: 2, clientId: "cl", grandTotalCents: 1, quotation: { number: "QTN-0003" } },
  ],
  orders: [
    { id: "o4", number: "WO-0004", status: "Completed", clientId: "cl", serviceName: "AC Servicing", invoice: invoice("INV-0004") },
    { id: "o5", number: "WO-0005", status: "Completed", customerSnapshot: { name: "Kamal Silva" }, serviceName: "CCTV Check" },
    { id: "o6", number: "WO-0006", status: "In Progress", clientId: "cl", serviceName: "Repair" },
    { id: "o7", number: "WO-0007", status: "Completed", clientId: "nobody", serviceName: "Repair" },
  ],
};

// What the rows of a list show.
const rowsOf = (of: BillingState, kind: BillingKind, records = billingRecords(of, kind)) => records.map((record) => documentRow(of, kind, record));
const readyOf = (of: BillingState, records = billingRecords(of, "ready")) => records.map((order) => readyRow(of, order));

describe("the billing lists", () => {
  it("lists the quotations of the current quote version, numbered by quotation or else by request", () => {
    expect(rowsOf(state, "quotations")).toEqual([
      { documentId: "QTN-0001", client: "Nimal Perera", date: "2026-02-01", total: "LKR 1,234.56", pdfHref: "/api/quotation?id=r1" },
      { documentId: "REQ-0002", client: "Kamal Silva", date: "", total: "USD 50.00", pdfHref: "/api/quotation?id=r2" },
    ]);
  });

  it("lists the orders that have an invoice, dated by the business day of its creation", () => {
    expect(rowsOf(state, "invoices")).toEqual([
      { documentId: "INV-0004", client: "Nimal Perera", date: "2026-03-02", total: "LKR 4,500.00", pdfHref: "/api/invoice?id=o4" },
    ]);
  });

  it("offers only completed orders without an invoice for invoicing", () => {
    expect(readyOf(state)).toEqual([
      { number: "WO-0005", client: "Kamal Silva", service: "CCTV Check" },
      { number: "WO-0007", client: "", service: "Repair" },
    ]);
  });

  it("reads a new state afresh, its records shared with the last one included", () => {
    expect(searchBilling(state, "invoices", "nimal")).toHaveLength(1);
    const next: BillingState = {
      ...state,
      clients: [{ id: "cl", name: "Sunil Perera" }],
      orders: state.orders!.map((order) => (order.id === "o5" ? { ...order, invoice: invoice("INV-0005", { grandTotalCents: 100 }) } : order)),
    };
    expect(rowsOf(next, "invoices")).toEqual([
      { documentId: "INV-0004", client: "Sunil Perera", date: "2026-03-02", total: "LKR 4,500.00", pdfHref: "/api/invoice?id=o4" },
      { documentId: "INV-0005", client: "Kamal Silva", date: "2026-03-02", total: "LKR 1.00", pdfHref: "/api/invoice?id=o5" },
    ]);
    expect(readyOf(next).map((row) => row.number)).toEqual(["WO-0007"]);
    expect([searchBilling(next, "invoices", "nimal"), rowsOf(next, "invoices", searchBilling(next, "invoices", "sunil")).map((row) => row.documentId)]).toEqual([
      [],
      ["INV-0004"],
    ]);
    expect(rowsOf(state, "invoices").map((row) => row.client)).toEqual(["Nimal Perera"]);
  });
});

describe("searchBilling", () => {
  it.each([
    { name: "an empty search shows all", kind: "invoices" as const, search: "  ", ids: ["INV-0004"] },
    { name: "the work-order number in lower case finds its invoice", kind: "invoices" as const, search: "wo-0004", ids: ["INV-0004"] },
    { name: "a client name, trimmed and in any case", kind: "quotations" as const, search: "  KAMAL ", ids: ["REQ-0002"] },
    { name: "the request number finds its quotation", kind: "quotations" as const, search: "req-0001", ids: ["QTN-0001"] },
    { name: "words are joined by single spaces", kind: "quotations" as const, search: "qtn-0001 nimal", ids: ["QTN-0001"] },
    { name: "a money amount is not searched", kind: "quotations" as const, search: "1,234", ids: [] },
  ])("$name", ({ kind, search, ids }) => {
    expect(rowsOf(state, kind, searchBilling(state, kind, search)).map((row) => row.documentId)).toEqual(ids);
  });

  it("searches the ready list by order number and client", () => {
    expect(readyOf(state, searchBilling(state, "ready", "kamal")).map((row) => row.number)).toEqual(["WO-0005"]);
  });
});

describe("invoiceDetailFields", () => {
  it.each([
    { name: "service only", fields: {}, labels: ["Invoice ID", "Work Order", "Client", "Date", "Service", "Service Charge", "Grand Total"] },
    {
      name: "with an equipment charge and materials",
      fields: { equipmentChargeCents: 100, materials: [{ name: "Gas" }], productsSubtotalCents: 2500 },
      labels: ["Invoice ID", "Work Order", "Client", "Date", "Service", "Service Charge", "Equipment Charge", "Products Total", "Grand Total"],
    },
  ])("$name", ({ fields, labels }) => {
    const order = { ...state.orders![0], invoice: invoice("INV-0004", fields) };
    const details = invoiceDetailFields(state, order);
    expect(details.map(([label]) => label)).toEqual(labels);
    expect(Object.fromEntries(details)).toMatchObject({ "Invoice ID": "INV-0004", "Work Order": "WO-0004", Date: "2026-03-02", "Grand Total": "LKR 4,500.00" });
  });

  // As on the invoice PDF: no charge line without a figure; the PDF names a charge that is not an amount.
  it.each([["abc"], [1.5], [-100], ["1500"], [-0], [null], [undefined]])("shows no equipment charge line for a stored charge of %j", (charge) => {
    const order = { ...state.orders![0], invoice: invoice("INV-0004", { equipmentChargeCents: charge }) };
    expect(invoiceDetailFields(state, order).map(([label]) => label)).not.toContain("Equipment Charge");
  });
});
