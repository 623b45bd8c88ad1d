// Random but replayable sequences of workflow actions over a growing
// workspace, for the tests that run many actions in a row.
import type { JsonRecord } from "../values/json";
import { localDateIn } from "./workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";

// How long a test running many actions in a row may take: a few seconds on an
// idle machine, and ten times that or more on one loaded ten times over its
// cores.
export const SEQUENCES_TIME_LIMIT_MS = 180_000;

// A small seeded generator, so that a failing sequence can be replayed.
export function seeded(seed: number): () => number {
  let value = seed >>> 0;
  return () => {
    value = (value + 0x6d2b79f5) >>> 0;
    let t = value;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export type Step = [action: string, payload: JsonRecord];

/** Gives, for each state, the next action to try: chosen by weight, often one the rules refuse. */
export function stepMaker(random: () => number) {
  const pick = <T>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
  const idOf = (records: readonly JsonRecord[]) => (records.length > 0 ? pick(records).id : "none");
  const cities = ["Kandy", "Galle", "Colombo 3"];
  let n = 0;
  const customer = () => ({ name: `Customer ${n}`, nic: "", mobile: "0771234567", email: "", city: pick(cities), addressLine1: `${n} Road`, addressLine2: "", postalCode: "20000" });
  const makers: Array<[number, (state: WorkspaceState) => Step]> = [
    [2, () => ["role", { name: pick(["Lead", "lead", "Technician", "technician", " Helper ", "OWNER"]) }]],
    [1, () => ["settings", { zoom: pick([80, 90, 120, 85]), currency: pick(["lkr", "USD", "us"]) }]],
    [2, () => ["save", { collection: "clients", data: { name: `Client ${n}`, phone: "+94771234567", city: pick(cities), addressLine1: `${n} Lane` } }]],
    [1, (s) => ["save", { collection: "sites", data: { clientId: idOf(s.clients), name: `Site ${n}` } }]],
    [2, () => ["save", { collection: "employees", data: { name: `Employee ${n}`, role: pick(["Technician", "AC Technician", "technician", ""]), hourlyLaborCost: pick(["", "1500", "1500", "x"]) } }]],
    [1, () => ["save", { collection: "services", data: { name: pick(["AC Repair", "CCTV Install"]), duration: pick(["60", "90"]), price: pick(["1500", "0"]), pricingType: "Fixed Rate" } }]],
    [1, () => ["save", { collection: "products", data: { name: "Filter", description: "A filter", unitPrice: pick(["100", "250.50"]) } }]],
    [1, () => ["save", { collection: "equipment", data: { name: "Split AC", status: pick(["Active", "Retired"]) } }]],
    [1, () => ["save", { collection: "serviceZones", data: { name: `Zone ${n}`, cities: [pick(cities)] } }]],
    [4, (s) => ["request", {
      serviceId: idOf(s.services), pricingBasis: "duration", duration: pick(["30", "60"]), customer: customer(), issue: "Not cooling",
      productProvider: pick(["company", "customer"]),
      productLines: s.products.length > 0 ? [{ id: `row${n}`, productId: idOf(s.products), custom: false, quantity: "1", unitPrice: "100" }] : [],
      employeeId: pick(["", idOf(s.employees)]),
      clientId: s.clients.length > 0 ? pick(["", s.clients[0].id, s.clients[0].id]) : "",
    }]],
    [3, (s) => ["convert", { id: idOf(s.requests) }]],
    [2, (s) => ["scheduleVisit", { kind: pick(["orders", "requests"]), id: pick([idOf(s.orders), idOf(s.requests)]), date: localDateIn(2 + Math.floor(random() * 4)), time: pick(["09:00", "11:00", "14:30"]), employeeId: idOf(s.employees) }]],
    [4, (s) => ["save", { collection: "orders", data: { id: idOf(s.orders), ...pick<JsonRecord>([
      { status: pick(["Scheduled", "In Progress", "Completed", "Cancelled", "On Hold"]) },
      { findings: "Cleaned", labor: pick(["1.5", "0", "-1"]) },
      { visitStatus: "Missed" },
    ]) } }]],
    [4, (s) => ["save", { collection: "orders", data: {
      id: idOf(s.orders.filter((order) => order.status !== "Completed")),
      date: localDateIn(-6 + Math.floor(random() * 8)), time: pick(["08:00", "10:00", "13:00"]), employeeId: idOf(s.employees), status: "Completed",
    } }]],
    [2, (s) => ["invoice", { id: idOf(s.orders) }]],
    [3, (s) => ["promote", { id: pick([idOf(s.clients), s.clients[0]?.id ?? "none"]) }]],
    [1, (s) => ["save", { collection: "maintenance", data: { name: "Monthly", clientId: idOf(s.clients), serviceId: idOf(s.services), interval: pick([30, "7", 0]), nextDue: "2025-01-31" } }]],
    [2, (s) => ["generate", { id: idOf(s.maintenance), occurrence: pick(["", "2025-01-31"]) }]],
    [1, () => ["intake", { collection: "requests", data: { newClient: `Walk-in ${n}`, contact: pick(["walk@example.lk", "0771234567"]), newSite: `${n} Hill St`, issue: "Leak" } }]],
  ];
  const total = makers.reduce((sum, [weight]) => sum + weight, 0);
  return (state: WorkspaceState): Step => {
    n += 1;
    let roll = random() * total;
    for (const [weight, make] of makers) {
      roll -= weight;
      if (roll < 0) return make(state);
    }
    return makers[0][1](state);
  };
}
