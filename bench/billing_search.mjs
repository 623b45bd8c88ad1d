// Benchmark of the invoice list's search: the list of a workspace is made
// once (when the workspace changes) and each keystroke filters it, looking
// only among what the search before it found. Measured on synthetic
// workspaces of 1,000 and 10,000 invoiced work orders, each search typed
// letter by letter into a workspace not searched before; prints the 10k/1k
// time ratio of each (near 10 means linear) and whether a keystroke at 10,000
// invoices stays within its target.
// Run: node bench/billing_search.mjs
import { startModuleServer } from "./web_modules.mjs";
import { median, medianTime } from "./median.mjs";

const KEYSTROKE_TARGET_MS = 50;
const WARMUP_RUNS = 3;
const RUNS = 11;
// What a person types, one keystroke at a time: an invoice number, then a client's name.
const TYPED = ["inv-0042", "client 77"];

const server = await startModuleServer();

try {
  const { billingRecords, searchBilling } = await server.ssrLoadModule("/web/documents/billingRows.ts");
  const pad = (n) => String(n).padStart(4, "0");

  function syntheticWorkspace(orderCount) {
    const clients = Array.from({ length: orderCount / 10 }, (_, i) => ({ id: `client-${i}`, name: `Client ${i}` }));
    const orders = Array.from({ length: orderCount }, (_, i) => ({
      id: `order-${i}`,
      number: `WO-${pad(i + 1)}`,
      status: "Completed",
      clientId: clients[i % clients.length].id,
      serviceName: "AC Repair",
      invoice: {
        number: `INV-${pad(i + 1)}`,
        currency: "LKR",
        grandTotalCents: 450000 + i,
        createdAt: new Date(Date.UTC(2025, 0, 1) + i * 3_600_000).toISOString(),
      },
    }));
    return { settings: { currency: "LKR" }, clients, requests: [], orders };
  }

  const timed = (work) => medianTime(work, WARMUP_RUNS, RUNS);

  // The slowest single keystroke of typing each search letter by letter; a
  // copy of the state is a new workspace, searched for the first time.
  function slowestKeystroke(state) {
    const keys = TYPED.flatMap((text) => [...text].map((_, end) => text.slice(0, end + 1)));
    const times = keys.map(() => []);
    for (let run = 0; run < WARMUP_RUNS + RUNS; run += 1) {
      const fresh = { ...state };
      keys.forEach((key, index) => {
        const start = performance.now();
        searchBilling(fresh, "invoices", key);
        if (run >= WARMUP_RUNS) times[index].push(performance.now() - start);
      });
    }
    return Math.max(...times.map(median));
  }

  function measure(orderCount) {
    const state = syntheticWorkspace(orderCount);
    // The list is held for each state: a copy of it is a new workspace whose list is made afresh.
    return { rows: timed(() => billingRecords({ ...state }, "invoices")), keystroke: slowestKeystroke(state) };
  }

  const small = measure(1_000);
  const large = measure(10_000);
  const row = (name, key) =>
    `${name.padEnd(44)} 1k ${small[key].toFixed(2).padStart(8)} ms   10k ${large[key].toFixed(2).padStart(8)} ms   10k/1k ${(large[key] / small[key]).toFixed(1).padStart(5)}`;
  console.log(row("invoice list of a workspace (once a change)", "rows"));
  console.log(row("slowest keystroke of the search", "keystroke"));
  const met = large.keystroke <= KEYSTROKE_TARGET_MS ? "met" : "NOT met";
  console.log(`a keystroke at 10,000 invoices: ${large.keystroke.toFixed(2)} ms (target ${KEYSTROKE_TARGET_MS} ms) ${met}`);
} finally {
  await server.close();
}
