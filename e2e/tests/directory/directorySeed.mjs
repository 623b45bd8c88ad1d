// The workspace the directory and report journeys start from: two clients (one
// with a pass), a legacy request to convert, a priced request already
// converted, work orders enough for two pages, an invoiced and reported order
// with a costed product under warranty, an open clock session and an inactive
// overdue plan.

export const PASS_CODE = "QUORIN-1A2B3C4D";
export const ORDER_COUNT = 45;

const DAY_MS = 86_400_000;

/** The business date (Asia/Colombo) some days from today, as the overview counts visits. */
export function businessDate(days = 0) {
  const today = new Intl.DateTimeFormat("en-CA", { timeZone: "Asia/Colombo" }).format(Date.now());
  return new Date(Date.parse(`${today}T12:00:00Z`) + days * DAY_MS).toISOString().slice(0, 10);
}

const STATUSES = ["Scheduled", "Unscheduled", "In Progress", "On Hold", "Completed", "Cancelled"];

function order(n, fields = {}) {
  const number = `WO-${String(n).padStart(4, "0")}`;
  return {
    id: `wo-${n}`,
    number,
    clientId: n % 2 ? "cl-nimal" : "cl-kamal",
    siteId: "",
    serviceName: n % 3 ? "AC Servicing" : "CCTV Inspection",
    issue: `Visit ${n}`,
    priority: "Normal",
    status: STATUSES[n % STATUSES.length],
    date: businessDate(n - 6),
    time: "09:30",
    duration: 60,
    labor: 0,
    parts: [],
    checklist: [],
    photos: [],
    findings: "",
    followup: "",
    audit: [],
    ...fields,
  };
}

const REPORT_PDF = "JVBERi0xLjQKJcOkw7zDtsOfCjEgMCBvYmoKPDw+PgplbmRvYmoKdHJhaWxlcgo8PD4+CiUlRU9GCg==";

/** The seed for `startSignedInHost`: the default state with the records above. */
export function seedDirectory(state) {
  const owner = state.employees[0];
  state.clients = [
    { id: "cl-nimal", number: "CLT-0001", name: "Nimal Perera", phone: "+94771112223", mobile: "+94771112223", email: "nimal@example.lk", passId: PASS_CODE, addressLine1: "12 Lake Rd", city: "Kandy" },
    { id: "cl-kamal", number: "CLT-0002", name: "Kamal Silva", phone: "+94775556666", mobile: "+94775556666", email: "", passId: "QUORIN-99887766", addressLine1: "5 Beach Rd", city: "Galle" },
  ];
  state.sites = [{ id: "site-nimal", clientId: "cl-nimal", name: "Kandy", address: "12 Lake Rd, Kandy", addressLine1: "12 Lake Rd", addressLine2: "", city: "Kandy", postalCode: "20000" }];
  state.products = [
    { id: "gas", number: "PRD-0001", name: "Refrigerant", sku: "R32", unitOfMeasure: "Kg", unitPriceCents: 250000, purchaseCostCents: 150000, availableStockMillis: 4500, lowStockAlertMillis: 5000, active: true },
  ];
  const orders = Array.from({ length: ORDER_COUNT }, (_, i) => order(i + 1));
  orders[4] = order(5, {
    status: "Completed",
    findings: 'Cleaned the "indoor" unit, refilled gas',
    currency: "LKR",
    report: REPORT_PDF,
    reportAt: "2026-04-30T20:00:00+00:00",
    materialLines: [
      {
        id: "line-gas", productId: "gas", custom: false, name: "Refrigerant", sku: "R32", unitOfMeasure: "Kg", purchaseCostCents: 150000,
        quantityMillis: 1500, unitPriceCents: 250000, lineTotalCents: 375000,
        warranty: { months: 6, provider: "Cool Parts Ltd", terms: "Gas leaks only" }, warrantyStartDate: "2026-04-30", warrantyExpiry: "2026-10-30",
      },
    ],
    invoice: {
      number: "INV-0005", orderId: "wo-5", serviceId: "", serviceName: "AC Servicing", pricingType: "Fixed Rate", billingBasis: "Fixed Rate", currency: "LKR",
      materials: [{ name: "Refrigerant", quantityMillis: 1500, unitPriceCents: 250000, lineTotalCents: 375000, unitOfMeasure: "Kg" }],
      serviceChargeCents: 450000, equipmentChargeCents: 0, productsSubtotalCents: 375000, grandTotalCents: 825000,
      hourlyCostCents: null, laborHours: null, employeeName: "", createdAt: "2026-04-30T20:30:00.000Z",
    },
  });
  state.orders = orders;
  state.requests = [
    {
      id: "req-legacy", number: "REQ-0001", createdAt: "2026-04-28T04:15:00.000Z", clientId: "cl-nimal", siteId: "site-nimal", assetId: "",
      issue: "AC not cooling\nSince Monday", notes: "Call before coming", priority: "High", contact: "+94771112223", preferred: "Mornings",
      serviceId: "", requestedDate: "", requestedTime: "", employeeId: "",
    },
    {
      id: "req-priced", number: "REQ-0002", createdAt: "2026-04-29T05:00:00.000Z", updatedAt: "2026-04-29T05:00:00.000Z", quoteVersion: 1,
      quotation: { number: "QTN-0002", revision: 1, createdAt: "2026-04-29T05:00:00.000Z", updatedAt: "2026-04-29T05:00:00.000Z", assignedEmployee: null, seller: { name: "My service business", address: "", phone: "", email: "" } },
      clientId: "", siteId: "", assetId: "", employeeId: "", orderId: "wo-1",
      customerSnapshot: { name: "Sunethra Fernando", nic: "", mobile: "+94712223344", secondaryPhone: "", email: "sunethra@example.lk", city: "Colombo", addressLine1: "7 Park St", addressLine2: "", postalCode: "00300" },
      serviceId: "svc-ac", serviceSnapshot: { id: "svc-ac", name: "AC Repair", description: "Diagnosis and repair", baseDurationHundredths: 6000, basePriceCents: 450000 },
      pricingBasis: "duration", durationHundredths: 9000, serviceChargeCents: 675000, duration: 90,
      productProvider: "company",
      productLines: [{ id: "ql1", productId: "gas", custom: false, name: "Refrigerant", sku: "R32", unitOfMeasure: "Kg", purchaseCostCents: 150000, quantityMillis: 125, unitPriceCents: 250000, lineTotalCents: 31250 }],
      equipmentIds: [], equipmentSnapshot: [], equipmentChargeCents: 0, productsSubtotalCents: 31250, grandTotalCents: 706250, currency: "LKR",
      customerEquipmentNotes: "", issue: "Water dripping", notes: "", priority: "Normal", preferred: "", contact: "+94712223344",
      requestedDate: "", requestedTime: "", attachments: [],
    },
  ];
  state.attendance = [
    {
      id: "att-open", employeeId: owner.id, date: businessDate(0), status: "Present", clockVersion: 1, standardMinutes: 480,
      sessions: [{ start: new Date(Date.now() - 90 * 60_000).toISOString(), end: null }],
      checkIn: "", checkOut: "", totalMinutes: 0, overtimeMinutes: 0, rateCents: null, updatedAt: new Date().toISOString(),
    },
  ];
  state.maintenance = [
    { id: "plan-1", number: "MNT-0001", name: "Quarterly AC service", clientId: "cl-nimal", siteId: "site-nimal", assetId: "", serviceId: "", employeeId: "", equipmentIds: [], interval: 90, nextDue: "2026-01-15", active: false, notes: "Paused by client", updatedAt: "2026-01-01T00:00:00.000Z" },
  ];
  return state;
}
