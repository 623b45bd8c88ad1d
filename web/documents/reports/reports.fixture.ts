// One small workspace that every category report reads: a completed, invoiced
// and reported work order with a costed product and a warranty line, a typed
// customer's open order, an open clock session, an inactive plan that would
// be overdue, and a product at its low-stock alert.
import type { WorkspaceState } from "../../rules/state/workspaceState";

/** Midday of 1 May 2026 in Colombo (06:30 UTC). */
export const REPORT_NOW = Date.parse("2026-05-01T06:30:00.000Z");

export function reportWorkspace(): WorkspaceState {
  return {
    schema: 1,
    settings: { name: "Cool Air", currency: "LKR" },
    roles: [],
    employees: [{ id: "emp", number: "EMP-0002", name: "Sunil" }],
    clients: [{ id: "cl", number: "CLT-0001", name: "Nimal Perera" }],
    sites: [],
    assets: [],
    requests: [],
    services: [{ id: "svc", number: "SRV-0001", name: "AC Servicing" }],
    products: [
      { id: "gas", number: "PRD-0001", name: "Refrigerant", unitOfMeasure: "Kg", availableStockMillis: 2500, lowStockAlertMillis: 2500 },
      { id: "inv", number: "PRD-0002", name: "Inverter", unitOfMeasure: "Set", availableStockMillis: null, lowStockAlertMillis: null },
    ],
    equipment: [],
    serviceZones: [],
    orders: [
      {
        id: "o1",
        number: "WO-0001",
        clientId: "cl",
        employeeId: "emp",
        serviceName: "AC Servicing",
        status: "Completed",
        date: "2026-04-30",
        time: "09:00",
        issue: "Not cooling",
        findings: 'Cleaned the "indoor" unit',
        currency: "LKR",
        // 01:30 on 1 May in Colombo, still 30 April in UTC.
        report: "JVBERi0xLjQK",
        reportAt: "2026-04-30T20:00:00+00:00",
        materialLines: [
          { id: "l1", productId: "gas", name: "Refrigerant", unitOfMeasure: "Kg", quantityMillis: 1500, unitPriceCents: 250000, lineTotalCents: 375000, purchaseCostCents: 300000 },
          {
            id: "l2",
            productId: "inv",
            name: "Inverter",
            unitOfMeasure: "Set",
            quantityMillis: 1000,
            unitPriceCents: 9000000,
            lineTotalCents: 9000000,
            purchaseCostCents: null,
            warranty: { months: 12, provider: "Maker", terms: "Parts only" },
            warrantyStartDate: "2026-04-30",
            warrantyExpiry: "2027-04-30",
          },
        ],
        invoice: {
          number: "INV-0001",
          currency: "LKR",
          // 02:00 on 1 May in Colombo.
          createdAt: "2026-04-30T20:30:00.000Z",
          materials: [{ name: "Refrigerant" }],
          serviceChargeCents: 450000,
          equipmentChargeCents: 0,
          productsSubtotalCents: 9375000,
          grandTotalCents: 9825000,
        },
      },
      { id: "o2", number: "WO-0002", customerSnapshot: { name: "Kamal Silva" }, serviceName: "AC Repair", status: "Unscheduled", date: "", time: "" },
    ],
    maintenance: [
      { id: "p1", number: "MNT-0001", name: "Quarterly AC", clientId: "cl", serviceId: "svc", interval: 90, nextDue: "2026-04-01", active: false, notes: "" },
      { id: "p2", number: "", name: "Monthly filter", clientId: "cl", serviceId: "svc", interval: 30, nextDue: "2026-05-01", active: true, notes: "Bring filters" },
    ],
    attendance: [
      {
        id: "a1",
        employeeId: "emp",
        date: "2026-05-01",
        status: "Present",
        clockVersion: 1,
        standardMinutes: 60,
        // Open since 10:00 Colombo: two hours and a half by midday.
        sessions: [{ start: "2026-05-01T04:00:00.000Z", end: null }],
        checkIn: "",
        checkOut: "",
        totalMinutes: 0,
        overtimeMinutes: 0,
      },
      { id: "a2", employeeId: "emp", date: "2026-04-30", status: "Leave", checkIn: "", checkOut: "", totalMinutes: 0, overtimeMinutes: 0 },
    ],
  } as unknown as WorkspaceState;
}
