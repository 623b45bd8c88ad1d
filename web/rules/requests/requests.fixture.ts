// A small workspace for the request and quotation tests: one priced service,
// two products, an employee, a saved client with a site, and equipment.
import type { Equipment } from "../state/storedRecords";
import type { JsonRecord } from "../values/json";
import type { RequestState } from "./requests";
import { buildService, type Service } from "../catalogs/services";
import { defaultHours } from "../state/settings";

export const PNG_DATA = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUg==";
export const PDF_DATA = "data:application/pdf;base64,JVBERi0xLjQK";

/** The service "svc" of the workspace at a fee for a number of minutes. */
export function serviceAt(fee: string, minutes: string): Service {
  const service = { ...buildService({ name: "AC Repair", pricingType: "Fixed Rate", standardFee: fee, estimatedDuration: minutes }, null, []), id: "svc" };
  service.versions = service.versions?.map((version) => ({ ...version, id: "svc" }));
  return service;
}

export function requestWorkspace(): RequestState & { requests: JsonRecord[]; orders: JsonRecord[]; attendance: JsonRecord[] } {
  const service = serviceAt("4500", "90");
  return {
    settings: { name: "Cool Air", address: "1 Main St", phone: "+94771234567", email: "hello@coolair.lk", currency: "LKR", enforceHours: false, hours: defaultHours() },
    services: [service],
    products: [
      { id: "gas", number: "PRD-0001", name: "Refrigerant", sku: "R32", unitOfMeasure: "Kg", unitPriceCents: 250000, purchaseCostCents: 150000, availableStockMillis: 5000, active: true, warrantyEnabled: false },
      { id: "inv", number: "PRD-0002", name: "Inverter", sku: "INV", unitOfMeasure: "Set", unitPriceCents: 9000000, purchaseCostCents: null, availableStockMillis: null, active: true, warrantyEnabled: true, warrantyMonths: 12, warrantyProvider: "Maker", warrantyTerms: "Parts" },
    ],
    employees: [
      { id: "emp", number: "EMP-0002", name: "Sunil", role: "Technician", roles: ["Technician"], skills: ["AC Repair"], active: true },
      { id: "cctv", number: "EMP-0003", name: "Ruwan", role: "Technician", roles: ["Technician"], skills: ["CCTV"], active: true },
    ],
    clients: [
      { id: "cl", number: "CLT-0001", name: "Nimal Perera", nic: "199012345678", phone: "+94771112223", mobile: "+94771112223", email: "nimal@example.lk", addressLine1: "12 Lake Rd", addressLine2: "", city: "Kandy", postalCode: "20000" },
    ],
    sites: [{ id: "site", clientId: "cl", name: "Kandy", address: "12 Lake Rd, Kandy, 20000", addressLine1: "12 Lake Rd", addressLine2: "", city: "Kandy", postalCode: "20000" }],
    assets: [{ id: "asset", siteId: "site", name: "Old AC" }],
    equipment: [
      { id: "eq", number: "EQP-0001", name: "Split AC", model: "X1", serial: "S1", status: "Active" },
      { id: "retired", number: "EQP-0002", name: "Window AC", model: "W", serial: "W1", status: "Retired" },
    ] as unknown as Equipment[],
    requests: [],
    orders: [],
    attendance: [],
  };
}

export const typedCustomer = {
  name: "Kamal Silva",
  nic: "",
  mobile: "+94 77 555 6666",
  secondaryPhone: "",
  email: "kamal@example.lk",
  city: "Galle",
  addressLine1: "5 Beach Rd",
  addressLine2: "",
  postalCode: "80000",
};

/** A typed-customer request form priced by duration with one product row. */
export function requestForm(overrides: JsonRecord = {}): JsonRecord {
  return {
    serviceId: "svc",
    serviceVersion: "",
    pricingBasis: "duration",
    duration: "45",
    serviceCharge: "",
    customer: typedCustomer,
    issue: "AC not cooling",
    productProvider: "company",
    productLines: [{ id: "row1", productId: "gas", custom: false, quantity: "1.5", unitPrice: "2500" }],
    ...overrides,
  };
}
