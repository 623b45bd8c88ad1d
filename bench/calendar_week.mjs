// Benchmark of the calendar's week view: the whole screen drawn once (visits
// read from the state, filtered, grouped by day, the week's columns and the
// unscheduled tasks) for workspaces of 2,000 and 20,000 work orders spread
// over two years around today, with open requests, clients, employees and
// services in proportion. Beside it, as a baseline of the same run, the
// state's JSON read and written once (what every load through the bridge
// costs). Prints the 20k/2k ratio (near 10 means linear), the drawing against
// the baseline, and the 20k time against the target.
// Run: node bench/calendar_week.mjs
import { startModuleServer } from "./web_modules.mjs";
import { medianTime } from "./median.mjs";

const TARGET_MS = 100;
const WARMUP_RUNS = 3;
const RUNS = 11;
const DAY_MS = 86_400_000;

const server = await startModuleServer();

try {
  const { createElement } = await import("react");
  const { renderToString } = await import("react-dom/server");
  const { CalendarScreen } = await server.ssrLoadModule("/web/schedule/CalendarScreen.tsx");
  const { colomboToday } = await server.ssrLoadModule("/web/rules/values/dates.ts");

  const pad = (n, width = 4) => String(n).padStart(width, "0");
  const today = Date.parse(`${colomboToday()}T12:00:00Z`);
  const STATUSES = ["Scheduled", "In Progress", "Completed", "On Hold", "Cancelled"];

  function syntheticState(orderCount) {
    const clients = Array.from({ length: orderCount / 20 }, (_, i) => ({ id: `c${i}`, name: `Client ${i}`, phone: `+9477${pad(i, 7)}`, city: "Kandy", addressLine1: `${i} Lake Rd` }));
    const employees = Array.from({ length: 40 }, (_, i) => ({ id: `e${i}`, number: `EMP-${pad(i)}`, name: `Technician ${i}`, active: true }));
    const services = Array.from({ length: 20 }, (_, i) => ({ id: `s${i}`, name: `Service ${i}`, duration: 60, price: 100 }));
    const orders = Array.from({ length: orderCount }, (_, i) => {
      const undated = i % 20 === 0;
      const date = new Date(today + ((i * 7919) % 730 - 365) * DAY_MS).toISOString().slice(0, 10);
      return {
        id: `o${i}`,
        number: `WO-${pad(i)}`,
        clientId: `c${i % clients.length}`,
        employeeId: i % 7 === 0 ? "" : `e${i % employees.length}`,
        serviceId: `s${i % services.length}`,
        serviceName: `Service ${i % services.length}`,
        date: undated ? "" : date,
        time: `${pad(8 + (i % 9), 2)}:${i % 2 ? "30" : "00"}`,
        duration: 60,
        status: undated ? "Unscheduled" : STATUSES[i % STATUSES.length],
      };
    });
    const requests = Array.from({ length: orderCount / 20 }, (_, i) => ({ id: `r${i}`, number: `REQ-${pad(i)}`, clientId: `c${i % clients.length}`, serviceId: "s1", status: "Unscheduled" }));
    return { settings: { language: "en" }, clients, employees, services, orders, requests, sites: [] };
  }

  const props = (state) => ({
    workspace: { id: "b", email: "a@b.lk", owner: "Owner", ownerAvatar: null, version: "1", state, guideSeen: true, needsMasterPassword: false, needsCompanySetup: false },
    translate: (label) => label,
    language: "en",
    open: () => {},
    action: async () => ({}),
  });

  // Every run draws a fresh copy, so nothing is remembered from the run before.
  const timed = (work) => medianTime(work, WARMUP_RUNS, RUNS);

  function measure(orderCount) {
    const base = syntheticState(orderCount);
    const copies = Array.from({ length: WARMUP_RUNS + RUNS }, () => structuredClone(base));
    return {
      draw: timed((run) => renderToString(createElement(CalendarScreen, props(copies[run])))),
      json: timed(() => JSON.parse(JSON.stringify(base))),
    };
  }

  const small = measure(2_000);
  const large = measure(20_000);
  const row = (name, key) =>
    `${name.padEnd(34)} 2k ${small[key].toFixed(1).padStart(8)} ms   20k ${large[key].toFixed(1).padStart(8)} ms   20k/2k ${(large[key] / small[key]).toFixed(1).padStart(5)}`;
  console.log(row("week view drawn", "draw"));
  console.log(row("baseline: the state's JSON once", "json"));
  console.log(`week view against the baseline at 20k: ${(large.draw / large.json).toFixed(2)}x`);
  const met = large.draw <= TARGET_MS ? "met" : "NOT met";
  console.log(`week view at 20,000 work orders: ${large.draw.toFixed(1)} ms (target ${TARGET_MS} ms) ${met}`);
} finally {
  await server.close();
}
