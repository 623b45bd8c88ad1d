// A small workspace that passes the whole-state check: two services, two
// products (one tracked, one with a warranty), the owner and a technician, a
// client with a site, and active and retired equipment; and a richer one
// that actions add requests, orders and a maintenance plan to.
import { buildEquipment } from "../catalogs/equipment";
import type { Equipment } from "../state/storedRecords";
import type { JsonRecord } from "../values/json";
import { reduceWorkspace } from "./reducer";
import { serviceAt } from "../requests/requests.fixture";
import { buildService } from "../catalogs/services";
import { defaultWorkspaceState, type WorkspaceState } from "../state/workspaceState";

export const OWNER = "Owner Name";

function equipmentRecord(id: string, number: string, name: string, status: string): Equipment {
  return { ...buildEquipment({ name, model: "M1", serial: `S-${id}`, status }, null, []), id, number };
}

export function fixtureWorkspace(): WorkspaceState {
  const state = defaultWorkspaceState({ businessName: "Cool Air", businessType: "AC", email: "hello@coolair.lk", phone: "", ownerName: OWNER }, "owner");
  const hourly = { ...buildService({ name: "AC Servicing", pricingType: "Hourly Labor", estimatedDuration: "60" }, null, []), id: "hourly", number: "SRV-0002" };
  hourly.versions = hourly.versions?.map((version) => ({ ...version, id: "hourly" }));
  state.services = [{ ...serviceAt("4500", "90"), number: "SRV-0001" }, hourly];
  state.products = [
    { id: "gas", number: "PRD-0001", name: "Refrigerant", sku: "R32", unitOfMeasure: "Kg", unitPriceCents: 250000, purchaseCostCents: 150000, availableStockMillis: 5000, active: true },
    { id: "inv", number: "PRD-0002", name: "Inverter", sku: "INV", unitOfMeasure: "Set", unitPriceCents: 9000000, availableStockMillis: null, active: true, warrantyEnabled: true, warrantyMonths: 12, warrantyProvider: "Maker", warrantyTerms: "Parts" },
  ];
  state.employees.push(
    { id: "emp", number: "EMP-0002", name: "Sunil", role: "Technician", roles: ["Technician"], skills: ["AC Repair", "AC Servicing"], active: true, hourlyLaborCostCents: 150000 },
    { id: "cctv", number: "EMP-0003", name: "Ruwan", role: "Technician", roles: ["Technician"], skills: ["CCTV"], active: true },
  );
  state.clients = [{ id: "cl", number: "CLT-0001", name: "Nimal Perera", phone: "+94771112223", mobile: "+94771112223", addressLine1: "12 Lake Rd", city: "Kandy" }];
  state.sites = [{ id: "site", clientId: "cl", name: "Kandy", address: "12 Lake Rd, Kandy, 20000", addressLine1: "12 Lake Rd", addressLine2: "", city: "Kandy", postalCode: "20000" }];
  state.equipment = [equipmentRecord("eq", "EQP-0001", "Split AC", "Active"), equipmentRecord("retired", "EQP-0002", "Window AC", "Retired")];
  state.attendance = [];
  return state;
}

/** A typed-customer request form for the fixture's service, with one tracked product row. */
export function fixtureRequestForm(overrides: JsonRecord = {}): JsonRecord {
  return {
    serviceId: "svc",
    serviceVersion: "",
    pricingBasis: "duration",
    duration: "45",
    serviceCharge: "",
    customer: { name: "Kamal Silva", nic: "", mobile: "+94 77 555 6666", secondaryPhone: "", email: "kamal@example.lk", city: "Galle", addressLine1: "5 Beach Rd", addressLine2: "", postalCode: "80000" },
    issue: "AC not cooling",
    productProvider: "company",
    productLines: [{ id: "row1", productId: "gas", custom: false, quantity: "2", unitPrice: "2500" }],
    ...overrides,
  };
}

/** A date some days from today on the local clock. */
export function localDateIn(days: number): string {
  const moment = new Date();
  moment.setDate(moment.getDate() + days);
  return `${moment.getFullYear()}-${String(moment.getMonth() + 1).padStart(2, "0")}-${String(moment.getDate()).padStart(2, "0")}`;
}

const act = (state: WorkspaceState, action: string, payload: JsonRecord) => reduceWorkspace(state, action, payload, OWNER) as JsonRecord;

/**
 * A workspace with one of each kind of record: a quoted request converted and
 * scheduled (order 0), a maintenance visit (order 1), an older request taken
 * at intake (request 1), an asset and a client pass.
 */
export function richWorkspace(): WorkspaceState {
  const state = fixtureWorkspace();
  state.assets = [{ id: "asset", siteId: "site", name: "Old AC" }];
  state.clients[0].passId = "QUORIN-0A1B2C3D";
  const request = act(state, "request", fixtureRequestForm());
  const order = act(state, "convert", { id: request.id });
  act(state, "save", { collection: "orders", data: { id: order.id, date: localDateIn(2), time: "10:00", employeeId: "emp", status: "Scheduled" } });
  const plan = act(state, "save", { collection: "maintenance", data: { name: "Quarterly", clientId: "cl", serviceId: "svc", interval: 90, nextDue: "2025-01-31", equipmentIds: ["eq"] } });
  act(state, "generate", { id: plan.id });
  act(state, "intake", { collection: "requests", data: { clientId: "cl", siteId: "site", issue: "Leak", serviceId: "svc" } });
  return state;
}
