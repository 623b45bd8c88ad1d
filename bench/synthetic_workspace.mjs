// A synthetic workspace of the given number of work orders for the benchmarks,
// made with the rules themselves: clients, sites, products, zones, employees
// and attendance in proportion, one quoted request and its work order cloned
// into many with their own ids, numbers, clients and sites. One client in
// four has a name in Sinhala, as a Sri Lankan business's clients do.

/** Loads the rule modules through `load` (a module server's `ssrLoadModule`) and gives `syntheticWorkspace(orderCount)`. */
export async function syntheticWorkspaceMaker(load) {
  const { reduceWorkspace } = await load("/web/rules/workspace/reducer.ts");
  const { checkWorkspaceState } = await load("/web/rules/workspace/workspaceCheck.ts");
  const { defaultWorkspaceState } = await load("/web/rules/state/workspaceState.ts");
  const { buildService } = await load("/web/rules/catalogs/services.ts");
  const { buildProduct } = await load("/web/rules/catalogs/products.ts");
  const { buildClient } = await load("/web/rules/people/clients.ts");
  const { assignZones } = await load("/web/rules/catalogs/serviceZones.ts");
  const { SRI_LANKA_CITIES } = await load("/web/rules/values/cities.ts");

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
      state.clients.push({ ...client, id: uuid("client", i), number: `CLT-${pad(i + 1)}`, name: i % 4 === 0 ? `නිමල් පෙරේරා ${i}` : `Client ${i}`, city, serviceAddress: { ...client.serviceAddress, city } });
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

  return syntheticWorkspace;
}
