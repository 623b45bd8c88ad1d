// Benchmark of the overview page: how long it takes to draw once a workspace
// arrives (its figures, next visit, recent orders and the week's chart worked
// out from the whole state), on synthetic workspaces of 1,000 and 10,000 work
// orders; and a redraw of the same workspace, whose figures are remembered.
// Prints the 10k/1k ratios (near 10 means linear; the drawing itself does not
// grow with the workspace) and the redraw/first ratio.
// Run: node bench/overview_render.mjs
import { startModuleServer } from "./web_modules.mjs";
import { medianTime } from "./median.mjs";

const TARGET_MS = 100;
const WARMUP_RUNS = 3;
const RUNS = 11;
const STATUSES = ["Unscheduled", "Scheduled", "In Progress", "On Hold", "Completed", "Cancelled"];

const server = await startModuleServer();

try {
  const { createElement } = await import("react");
  const { renderToString } = await import("react-dom/server");
  const { OverviewScreen } = await server.ssrLoadModule("/web/overview/OverviewScreen.tsx");
  const { overviewSummary } = await server.ssrLoadModule("/web/overview/overviewSummary.ts");
  const { colomboToday, addCalendarDays } = await server.ssrLoadModule("/web/rules/values/dates.ts");
  const today = colomboToday();

  /** Work orders spread over 200 days around today, with clients, requests and plans in proportion. */
  function syntheticState(orderCount) {
    const clients = Array.from({ length: orderCount / 10 }, (_, i) => ({ id: `c-${i}`, number: `CLT-${i}`, name: `Client ${i}` }));
    const orders = Array.from({ length: orderCount }, (_, i) => ({
      id: `o-${i}`,
      number: `WO-${String(i).padStart(5, "0")}`,
      clientId: clients[i % clients.length].id,
      employeeId: "",
      status: STATUSES[i % STATUSES.length],
      visitStatus: i % 17 === 0 ? "Missed" : "Active",
      date: addCalendarDays(today, (i % 200) - 100),
      time: `${String(8 + (i % 9)).padStart(2, "0")}:00`,
      serviceName: "AC Service",
      report: i % 3 === 0 ? "JVBERi0=" : "",
    }));
    const requests = Array.from({ length: orderCount / 2 }, (_, i) => ({ id: `r-${i}`, orderId: i % 4 === 0 ? "" : `o-${i}` }));
    const maintenance = Array.from({ length: orderCount / 20 }, (_, i) => ({ id: `m-${i}`, active: i % 5 !== 0, nextDue: addCalendarDays(today, (i % 60) - 30) }));
    return { settings: { name: "Bench" }, clients, employees: [], orders, requests, maintenance };
  }

  const screenFor = (state) => ({
    workspace: { id: "b", email: "a@b.lk", owner: "Owner", version: "1.0.0", state },
    name: (collection, id) => (collection === "clients" ? (state.clients.find((client) => client.id === id)?.name ?? "") : ""),
    open: () => undefined,
    newRequest: () => undefined,
    navigate: () => undefined,
  });

  const timed = (work) => medianTime(work, WARMUP_RUNS, RUNS);

  function measure(orderCount) {
    const state = syntheticState(orderCount);
    // A fresh copy per run: the workspace as it arrives from the backend, never drawn before.
    const copies = Array.from({ length: WARMUP_RUNS + RUNS }, () => structuredClone(state));
    let next = 0;
    const first = timed(() => renderToString(createElement(OverviewScreen, screenFor(copies[next++]))));
    const redraw = timed(() => renderToString(createElement(OverviewScreen, screenFor(state))));
    const figures = timed(() => overviewSummary(state, today));
    return { first, redraw, figures };
  }

  measure(1_000); // compiles the drawing code before anything is timed
  const small = measure(1_000);
  const large = measure(10_000);
  const row = (name, key) =>
    `${name.padEnd(40)} 1k ${small[key].toFixed(1).padStart(7)} ms   10k ${large[key].toFixed(1).padStart(7)} ms   10k/1k ${(large[key] / small[key]).toFixed(1).padStart(5)}`;
  console.log(row("overview drawn for a new workspace", "first"));
  console.log(row("overview redrawn, same workspace", "redraw"));
  console.log(row("  the figures alone, one pass", "figures"));
  console.log(`redraw/first at 10,000 work orders: ${(large.redraw / large.first).toFixed(2)}`);
  const met = large.first <= TARGET_MS ? "met" : "NOT met";
  console.log(`overview at 10,000 work orders: ${large.first.toFixed(1)} ms (target ${TARGET_MS} ms) ${met}`);
} finally {
  await server.close();
}
