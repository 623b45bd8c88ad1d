// Benchmark of the workspace rules: the whole-state check, one work-order save
// (which ends with the check), the zone assignment, and the same save along
// the whole road the interface takes (load through the bridge, apply, assign
// zones, commit) on synthetic workspaces of 1,000 and 10,000 work orders, with
// clients, sites, products, zones and attendance in proportion. The bridge
// stand-in carries the state as JSON text, as the desktop bridge does; the
// JSON work alone is measured beside it. Prints the 10k/1k time ratio of
// each: near 10 means linear.
// Run: node bench/rules_workspace.mjs
import { startModuleServer } from "./web_modules.mjs";
import { median } from "./median.mjs";

const TARGET_MS = 100;
// Untimed runs first, so that the timed ones see compiled code and not the
// collection of the workspace's own construction.
const WARMUP_RUNS = 3;
const RUNS = 11;

const server = await startModuleServer();

try {
  const load = (path) => server.ssrLoadModule(path);
  const { reduceWorkspace } = await load("/web/rules/reducer.ts");
  const { checkWorkspaceState } = await load("/web/rules/workspaceCheck.ts");
  const { defaultWorkspaceState } = await load("/web/rules/workspaceState.ts");
  const { buildService } = await load("/web/rules/services.ts");
  const { buildProduct } = await load("/web/rules/products.ts");
  const { buildClient } = await load("/web/rules/clients.ts");
  const { assignZones } = await load("/web/rules/serviceZones.ts");
  const { SRI_LANKA_CITIES } = await load("/web/rules/cities.ts");
  const { apiRequest } = await load("/web/rules/backendClient.ts");

  const pad = (n) => String(n).padStart(4, "0");
  const uuid = (kind, n) => `${kind}-${n}`;

  // One quoted request and its work order made with the rules themselves,
  // cloned into many with their own ids, numbers, clients and sites.
  function templates(base) {
    const state = structuredClone(base);
    const request = reduceWorkspace(state, "request", {
      serviceId: state.services[0].id, serviceVersion: "", pricingBasis: "duration", duration: "45", serviceCharge: "",
      customer: { name: "Template", nic: "", mobile: "0771234567", secondaryPhone: "", email: "", city: "Kandy", addressLine1: "1 Road", addressLine2: "", postalCode: "20000" },
      issue: "Not cooling", productProvider: "company",
      productLines: [{ id: "row", productId: state.products[0].id, custom: false, quantity: "1", unitPrice: "2500" }],
    }, "Owner");
    const order = reduceWorkspace(state, "convert", { id: request.id }, "Owner");
    return { request: state.requests.find((r) => r.id === request.id), order: state.orders.find((o) => o.id === order.id) };
  }

  function syntheticWorkspace(orderCount) {
    const clientCount = orderCount / 10;
    const productCount = orderCount / 20;
    const zoneCount = orderCount / 200;
    const employeeCount = orderCount / 100;
    const attendanceCount = orderCount / 5;
    const state = defaultWorkspaceState({ businessName: "Cool Air", businessType: "AC", email: "a@b.lk", phone: "", ownerName: "Owner" }, "owner");
    state.services = Array.from({ length: 10 }, (_, i) => ({
      ...buildService({ name: `AC Repair ${i}`, pricingType: "Fixed Rate", standardFee: "4500", estimatedDuration: "90" }, null, []),
      number: `SRV-${pad(i + 1)}`,
    }));
    const product = buildProduct({ name: "Refrigerant", description: "R32 gas", sellingPrice: "2500", unitOfMeasure: "Kg" }, null, []);
    state.products = Array.from({ length: productCount }, (_, i) => ({ ...product, id: uuid("product", i), number: `PRD-${pad(i + 1)}` }));
    const cities = SRI_LANKA_CITIES;
    state.serviceZones = Array.from({ length: zoneCount }, (_, i) => ({
      id: uuid("zone", i), number: `ZON-${pad(i + 1)}`, name: `Zone ${i + 1}`, cities: [cities[2 * i], cities[2 * i + 1]], active: true,
      notes: "", registryVersion: 1, createdAt: "2025-01-01T00:00:00.000Z", updatedAt: "2025-01-01T00:00:00.000Z",
    }));
    for (let i = 0; i < employeeCount; i += 1) {
      state.employees.push({ id: uuid("employee", i), number: `EMP-${pad(i + 2)}`, name: `Technician ${i}`, role: "Technician", roles: ["Technician"], skills: ["AC Repair"], active: true, hourlyLaborCostCents: 150000 });
    }
    const client = buildClient({
      clientType: "Individual / Residential", name: "Client", nic: "199012345678", phone: "0771234567", addressLine1: "1 Road", city: "Kandy", sameAsMain: true, contacts: [],
    }, null, [], state);
    for (let i = 0; i < clientCount; i += 1) {
      const city = cities[i % (2 * zoneCount + 20)];
      state.clients.push({ ...client, id: uuid("client", i), number: `CLT-${pad(i + 1)}`, name: `Client ${i}`, city, serviceAddress: { ...client.serviceAddress, city } });
      state.sites.push({ id: uuid("site", i), clientId: uuid("client", i), name: city, address: `1 Road, ${city}`, addressLine1: "1 Road", addressLine2: "", city, postalCode: "20000" });
    }
    state.attendance = Array.from({ length: attendanceCount }, (_, i) => ({
      id: uuid("attendance", i), employeeId: uuid("employee", i % employeeCount), date: `2025-${pad(1 + Math.floor(i / employeeCount / 28) % 12).slice(2)}-${pad(1 + Math.floor(i / employeeCount) % 28).slice(2)}`,
      status: "Present", checkIn: "08:00", checkOut: "17:00", totalMinutes: 540, overtimeMinutes: 0, rateCents: 150000, updatedAt: "2025-01-01T00:00:00.000Z",
    }));
    const { request, order } = templates(state);
    for (let i = 0; i < orderCount; i += 1) {
      const clientIndex = i % clientCount;
      const refs = { clientId: uuid("client", clientIndex), siteId: uuid("site", clientIndex) };
      const number = pad(i + 1);
      const requestId = uuid("request", i);
      state.requests.push({ ...request, ...refs, id: requestId, number: `REQ-${number}`, quotation: { ...request.quotation, number: `QTN-${number}` }, orderId: uuid("order", i) });
      state.orders.push({
        ...order, ...refs, id: uuid("order", i), number: `WO-${number}`, requestId,
        quotation: { ...request.quotation, number: `QTN-${number}` },
        ...(i % 2 === 0 ? { date: "2025-06-01", time: `${String(8 + (i % 9)).padStart(2, "0")}:00`, employeeId: uuid("employee", i % employeeCount), status: "Scheduled" } : {}),
      });
    }
    const zoned = assignZones(state);
    checkWorkspaceState(zoned);
    return zoned;
  }


  async function timed(work) {
    for (let run = 0; run < WARMUP_RUNS; run += 1) await work(RUNS + run);
    const times = [];
    for (let run = 0; run < RUNS; run += 1) {
      const start = performance.now();
      await work(run);
      times.push(performance.now() - start);
    }
    return median(times);
  }

  // The desktop bridge as the backend answers it: the stored state kept as
  // JSON text, parsed for every answer that carries it.
  function installBridge(state) {
    let stored = JSON.stringify(state);
    const workspace = () => ({ id: "business", email: "a@b.lk", owner: "Owner", version: "1.0.0", state: JSON.parse(stored) });
    globalThis.window = {
      __QUORIN_IPC__: {
        async invoke(command, args) {
          if (command !== "api_call") throw `Unknown command: ${command}`;
          if (args.path === "workspace") return workspace();
          if (args.path !== "db/commit-state") throw `Unknown endpoint: ${args.path}`;
          stored = JSON.stringify(args.body.state);
          return { workspace: workspace(), result: args.body.result ?? null };
        },
      },
    };
  }

  async function measure(orderCount) {
    const state = syntheticWorkspace(orderCount);
    const open = state.orders.find((order) => order.status === "Unscheduled");
    const saveOf = (run) => ({ collection: "orders", data: { id: open.id, findings: `Cleaned filters ${run}` } });
    const times = {
      check: await timed(() => checkWorkspaceState(state)),
      save: await timed((run) => reduceWorkspace(state, "save", saveOf(run), "Owner")),
      zones: await timed(() => assignZones(state)),
    };
    times.rules = times.save + times.zones;
    installBridge(state);
    times.action = await timed((run) => apiRequest("action", { action: "save", payload: saveOf(run) }));
    times.json = await timed(() => JSON.parse(JSON.stringify(JSON.parse(JSON.stringify(state)))));
    return times;
  }

  const small = await measure(1_000);
  const large = await measure(10_000);
  const row = (name, key) =>
    `${name.padEnd(44)} 1k ${small[key].toFixed(1).padStart(8)} ms   10k ${large[key].toFixed(1).padStart(8)} ms   10k/1k ${(large[key] / small[key]).toFixed(1).padStart(5)}`;
  console.log(row("checkWorkspaceState", "check"));
  console.log(row("save of one work order (ends with the check)", "save"));
  console.log(row("assignZones", "zones"));
  console.log(row("rules of one action: save and assignZones", "rules"));
  console.log(row("the action through the backend client", "action"));
  console.log(row("  of it, the state's JSON through the bridge", "json"));
  const met = large.rules <= TARGET_MS ? "met" : "NOT met";
  console.log(`rules of one action at 10,000 work orders: ${large.rules.toFixed(1)} ms (target ${TARGET_MS} ms) ${met}`);
} finally {
  await server.close();
}
