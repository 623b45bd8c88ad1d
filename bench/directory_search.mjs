// Benchmark of the searches behind the work-order directory and the category
// reports on a synthetic workspace of 20,000 work orders: one keystroke is a
// filter over rows made once per workspace (their lower-cased texts with
// them). The baseline, measured in the same run, makes the rows afresh at each
// keystroke; the ratio shows what the cache saves. Target: under 50 ms a
// keystroke.
// Run: node bench/directory_search.mjs
import { startModuleServer } from "./web_modules.mjs";
import { medianTime } from "./median.mjs";

const ORDER_COUNT = 20_000;
const TARGET_MS = 50;
const WARMUP_RUNS = 2;
const RUNS = 7;
// What a person types into the search box, one keystroke at a time, then a status.
const KEYSTROKES = ["k", "ka", "kam", "kama", "kamal", "kamal ", "kamal s", "wo-1", "wo-19", "wo-199"];

const server = await startModuleServer();
const modules = { load: (path) => server.ssrLoadModule(path), close: () => server.close() };

function syntheticState() {
  const statuses = ["Unscheduled", "Scheduled", "In Progress", "On Hold", "Completed", "Cancelled"];
  const clients = Array.from({ length: ORDER_COUNT / 10 }, (_, i) => ({ id: `cl-${i}`, number: `CLT-${i}`, name: `Client ${i} ${i % 7 ? "Perera" : "Kamal Silva"}` }));
  const orders = Array.from({ length: ORDER_COUNT }, (_, i) => ({
    id: `wo-${i}`,
    number: `WO-${String(i + 1).padStart(5, "0")}`,
    clientId: `cl-${i % clients.length}`,
    serviceName: i % 3 ? "AC Servicing" : "CCTV Inspection",
    issue: `Issue of visit ${i}: unit ${i % 11} is noisy`,
    customerSnapshot: i % 4 ? undefined : { name: `Walk-in ${i}`, mobile: `+9477${String(i).padStart(7, "0")}` },
    status: statuses[i % statuses.length],
    date: `2026-${String((i % 12) + 1).padStart(2, "0")}-${String((i % 28) + 1).padStart(2, "0")}`,
    time: "09:30",
    findings: i % 5 ? "" : "Cleaned the filters",
  }));
  return { settings: { name: "Bench", currency: "LKR" }, clients, services: [], employees: [], products: [], orders, requests: [], maintenance: [], attendance: [] };
}

const timed = (work) => medianTime(work, WARMUP_RUNS, RUNS);

try {
  const { directoryRows, filterDirectoryRows } = await modules.load("/web/requests/directory/directoryRows.ts");
  const { reportRows } = await modules.load("/web/documents/reports/reportRows.ts");
  const { filterReportRows } = await modules.load("/web/documents/reports/reportFilter.ts");
  const state = syntheticState();
  const today = "2026-05-01";
  const filters = [...KEYSTROKES.map((search) => ({ search, status: "", quick: "" })), { search: "kamal", status: "Completed", quick: "" }];

  const directoryKeystroke = timed(() => {
    for (const filter of filters) filterDirectoryRows(directoryRows(state, "orders"), filter, today);
  });
  const directoryFresh = timed(() => {
    for (const filter of filters) filterDirectoryRows(directoryRows({ ...state }, "orders"), filter, today);
  });
  const reports = reportRows(state, "Work Orders");
  // The search keeps what it found for each list of rows: each run types into a list of its own.
  const reportKeystroke = timed(() => {
    const typedInto = [...reports];
    for (const search of KEYSTROKES) filterReportRows(typedInto, { search, from: "2026-03-01", to: "" });
  });
  const reportFresh = timed(() => {
    for (const search of KEYSTROKES) filterReportRows(reportRows(state, "Work Orders"), { search, from: "2026-03-01", to: "" });
  });

  const perKey = (ms, count) => ms / count;
  const line = (label, cached, fresh, count) =>
    `${label}: ${perKey(cached, count).toFixed(2)} ms a keystroke; rows made afresh ${perKey(fresh, count).toFixed(2)} ms; ratio ${(fresh / cached).toFixed(1)}`;
  console.log(`work orders: ${ORDER_COUNT}`);
  console.log(line("directory search and filter", directoryKeystroke, directoryFresh, filters.length));
  console.log(line("report search and dates", reportKeystroke, reportFresh, KEYSTROKES.length));
  const worst = Math.max(perKey(directoryKeystroke, filters.length), perKey(reportKeystroke, KEYSTROKES.length));
  console.log(`slowest keystroke: ${worst.toFixed(2)} ms (target ${TARGET_MS} ms) ${worst <= TARGET_MS ? "met" : "NOT met"}`);
} finally {
  await modules.close();
}
