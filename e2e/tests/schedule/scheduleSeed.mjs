// Seeds for the scheduling journeys, made with the interface's own rules (loaded
// through Vite) so that every record passes the whole-state check as if a
// person had typed it: a service, a technician, a client with an address,
// equipment, requests, work orders and maintenance plans.
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { createServer } from "vite";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
const OWNER = "Nimal Perera";

export const TECHNICIAN = { id: "emp-kasun", number: "EMP-0101", name: "Kasun Silva" };
export const CLIENT = { id: "client-sea-view", number: "CLT-0101", name: "Sea View Hotel" };

/** Runs `build(rules)` with the rules modules loaded, then closes the loader. */
export async function withRules(build) {
  const server = await createServer({
    root,
    configFile: false,
    logLevel: "error",
    server: { middlewareMode: true, hmr: false, ws: false, watch: null },
    appType: "custom",
  });
  try {
    const load = (path) => server.ssrLoadModule(path);
    const rules = {
      ...(await load("/web/rules/workspace/reducer.ts")),
      ...(await load("/web/rules/catalogs/services.ts")),
      ...(await load("/web/rules/catalogs/equipment.ts")),
      ...(await load("/web/rules/values/dates.ts")),
    };
    return await build(rules);
  } finally {
    await server.close();
  }
}

/** The catalog every journey starts from; gives the service. */
export function addCatalog(state, rules) {
  const service = rules.buildService({ name: "AC Servicing", pricingType: "Fixed Rate", standardFee: "4500", estimatedDuration: "45" }, null, state.services);
  state.services = [...state.services, service];
  state.employees = [
    ...state.employees,
    { ...TECHNICIAN, role: "Technician", roles: ["Technician"], skills: ["AC Servicing"], active: true },
  ];
  state.clients = [...state.clients, { ...CLIENT, phone: "+94912223344", mobile: "+94912223344", addressLine1: "9 Fort Lane", addressLine2: "", city: "Galle" }];
  const equipment = rules.buildEquipment({ name: "Lobby Split AC", model: "X1", serial: "SV-01", status: "Active" }, null, state.equipment ?? []);
  state.equipment = [...(state.equipment ?? []), equipment];
  return service;
}

const act = (rules, state, action, payload) => rules.reduceWorkspace(state, action, payload, OWNER);

/** A converted request of a typed customer; with `slot` ({date, time, employeeId, status}) its order is saved on that slot. */
export function addOrder(rules, state, service, customer, slot = null) {
  const request = act(rules, state, "request", {
    serviceId: service.id,
    serviceVersion: "",
    pricingBasis: "duration",
    duration: "45",
    serviceCharge: "",
    customer: { name: customer, nic: "", mobile: "+94 77 555 6666", secondaryPhone: "", email: "", city: "Kandy", addressLine1: "5 Hill Rd", addressLine2: "", postalCode: "20000" },
    issue: "AC not cooling",
    productProvider: "customer",
    productLines: [],
  });
  const order = act(rules, state, "convert", { id: request.id });
  if (!slot) return order;
  return act(rules, state, "save", { collection: "orders", data: { id: order.id, status: "Scheduled", ...slot } });
}

/** An open request of a typed customer, not converted. */
export function addRequest(rules, state, service, customer) {
  return act(rules, state, "request", {
    serviceId: service.id,
    serviceVersion: "",
    pricingBasis: "duration",
    duration: "45",
    serviceCharge: "",
    customer: { name: customer, nic: "", mobile: "+94 71 222 3333", secondaryPhone: "", email: "", city: "Matara", addressLine1: "3 Beach Rd", addressLine2: "", postalCode: "81000" },
    issue: "Noisy outdoor unit",
    productProvider: "customer",
    productLines: [],
  });
}

/** A maintenance plan of the seeded client. */
export function addPlan(rules, state, service, data) {
  return act(rules, state, "save", {
    collection: "maintenance",
    data: { clientId: CLIENT.id, serviceId: service.id, interval: "30", active: true, notes: "", ...data },
  });
}
