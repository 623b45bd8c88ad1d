// Benchmark of the real road of one change at 1,000 and 10,000 work orders:
// one workflow action (a work order's findings saved) through the interface's
// backend client, carried as JSON lines to the test host (the real `api_call`
// dispatcher, routes and SQLite store, signed in), and the answer the client
// gives back, taken in as the shell takes it in; beside it, a new request for
// a customer typed on the spot. Each action carries the
// service catalog of the workspace the shell holds, as the shell's actions do.
// The first action after start-up reads the whole workspace; the
// ones after it start from the workspace the client holds and send only their
// changes. Beside them: a preference change, the host's `db/commit-changes`,
// `workspace` read and `db/commit-state` alone, a save of each of the four
// catalogs as its screen makes it, one record changed, with the check the
// interface runs ahead on the workspace it left, each a moment after the one
// before it, and an action a moment after the workspace opens and after a
// service catalog save. The service catalog holds ten services at both sizes;
// the other catalogs grow with the business (a client for ten work orders, a
// product for twenty). The small changes (an action, a new request, a
// preference change) take turns between the two sizes over a few rounds. The
// baseline, measured in the same run, writes the same state text into an
// SQLite row in one transaction. Prints each time, its ratio to the baseline
// and the 10k/1k ratio (near 10 means linear); last, the small workspace's
// action, preference change and catalog saves again with 200 stored 2 MB
// service reports, as ratios to them alone.
// Run: node bench/workspace_action.mjs (after the native build)
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setFlagsFromString } from "node:v8";
import { runInNewContext } from "node:vm";
import { startSignedInHost } from "../e2e/tests/fixtures/signedInHost.mjs";
import { median, medianTimeAsync } from "./median.mjs";
import { sqliteWriteMs } from "./sqlite_baseline.mjs";
import { syntheticWorkspaceMaker } from "./synthetic_workspace.mjs";
import { startModuleServer } from "./web_modules.mjs";

const ORDER_COUNTS = [1_000, 10_000];
const WARMUP_RUNS = 1;
const RUNS = 5;
const BASELINE_RUNS = 5;
const REPORT_COUNT = 200;
const REPORT_CHARS = 2_000_000;
const REPORT_ROUNDS = 3;

// Node's full garbage collection, asked for by this bench alone.
setFlagsFromString("--expose-gc");
const collectGarbage = runInNewContext("gc");

const timed = (work) => medianTimeAsync(work, WARMUP_RUNS, RUNS);
// Small changes one after another, as a user clicks: timed once the first few
// have warmed the interface's code and its memory of what it last checked.
const STEADY_WARMUP_RUNS = 3;
const STEADY_RUNS = 9;
const steady = (work) => medianTimeAsync(work, STEADY_WARMUP_RUNS, STEADY_RUNS);
const MANY_RUNS = 41;
const many = (work) => medianTimeAsync(work, STEADY_WARMUP_RUNS, MANY_RUNS);
const STEADY_ROUNDS = 3;
// Each key's median over a few rounds' times.
const middle = (rounds) => Object.fromEntries(Object.keys(rounds[0]).map((key) => [key, median(rounds.map((times) => times[key]))]));
// How long a user takes between a save and the next click, at the least.
const USER_PAUSE_MS = 300;

const server = await startModuleServer();
const scratch = await mkdtemp(join(tmpdir(), "quorin-bench-action-"));
let session = null;
try {
  const load = (path) => server.ssrLoadModule(path);
  const { apiRequest } = await load("/web/rules/transport/apiRequest.ts");
  const catalogScreens = await load("/web/catalogs/catalogSaves.ts");
  const { commitPeopleCatalog } = await load("/web/rules/transport/peopleCatalogStore.ts");
  const { dropHeldWorkspace, heldWorkspace } = await load("/web/rules/transport/heldWorkspace.ts");
  const { normalizeWorkspace } = await load("/web/app/workspaceIntake.ts");
  const syntheticWorkspace = await syntheticWorkspaceMaker(load);
  session = await startSignedInHost();
  const host = session.host;
  globalThis.window = {
    __QUORIN_IPC__: { invoke: (cmd, args) => host.invoke(cmd, args).then((answer) => (answer.ok ? answer.value : Promise.reject(answer.error))) },
  };

  // The host's part of an action: the same one work order replaced, sent as
  // changes straight to the host in the view its last answer named.
  async function hostChangesMs(state, order, repeat = steady) {
    const at = state.orders.indexOf(order);
    // The view of the workspace the client holds, which made the last
    // write: reading the whole workspace for it would leave the bench's own
    // engine collecting that text (400 MB with the reports) during the timed runs.
    let { revision, view } = heldWorkspace() ?? (await host.api("workspace"));
    return repeat(async (run) => {
      const orders = [[0, at], { put: [{ ...order, findings: `Checked by the host ${run}` }] }, [at + 1, state.orders.length]];
      ({ revision, view } = await host.api("db/commit-changes", { revision, view, changes: { lists: { orders } }, result: null }));
    });
  }

  // The shell's side of the road: the workspace it shows, every answer taken
  // in; a save action carries the service catalog of that workspace.
  async function shellRoad() {
    let shown = normalizeWorkspace(await apiRequest("workspace"));
    const takeIn = (workspace) => {
      shown = normalizeWorkspace(workspace);
    };
    return {
      shown: () => shown,
      takeIn,
      act: async (action, payload) => takeIn((await apiRequest("action", { action, payload, serviceCatalog: shown.state.services })).workspace),
    };
  }

  // The four catalog saves as their screens make them, the first record of
  // the catalog changed: the catalog screens show the saved catalog at once,
  // then check and store it whole; the people screens check and store it,
  // then show the workspace as stored.
  const CATALOG_KINDS = ["services", "products", "registry", "people"];
  function catalogSaves(shell) {
    const changedFirst = (records, change) => records.map((record, i) => (i === 0 ? { ...record, ...change } : record));
    const showThenStore = (members, persist) => {
      const before = shell.shown();
      shell.takeIn({ ...before, state: { ...before.state, ...members } });
      return persist(before);
    };
    return {
      services: (run) => {
        const services = changedFirst(shell.shown().state.services, { description: `Saved ${run}` });
        return showThenStore({ services }, (before) => catalogScreens.persistServiceCatalog(before, services));
      },
      products: (run) => {
        const products = changedFirst(shell.shown().state.products, { description: `Saved ${run}` });
        return showThenStore({ products }, (before) => catalogScreens.persistProductCatalog(before, products));
      },
      registry: (run) => {
        const { equipment, serviceZones } = shell.shown().state;
        const zones = changedFirst(serviceZones, { notes: `Saved ${run}` });
        return showThenStore({ serviceZones: zones }, (before) => catalogScreens.persistRegistry(before, { equipment, serviceZones: zones }));
      },
      people: (run) => commitPeopleCatalog(shell.shown(), { clients: changedFirst(shell.shown().state.clients, { name: `Client saved ${run}` }) }, shell.takeIn),
    };
  }

  const preferenceChange = (shell) => async (run) =>
    shell.takeIn((await apiRequest("preferences", { zoom: run % 2 === 0 ? 110 : 120 })).workspace);

  // Each row starts on a settled engine: the garbage of the rows before it
  // (whole workspaces read again and again, as no session does) is
  // collected first, then a user's pause lets the work queued after it run.
  async function settle() {
    collectGarbage();
    await new Promise((resolve) => setTimeout(resolve, USER_PAUSE_MS));
  }

  // Each row's time, the rows one after another, each on a settled engine.
  async function timeRows(rows) {
    const times = {};
    for (const [key, row] of Object.entries(rows)) {
      await settle();
      times[key] = await row();
    }
    return times;
  }

  // An action a moment after the workspace opens or a catalog save, as a
  // user clicks on once the screen has shown; only the action is timed.
  async function actionAMomentAfter(arrive, action) {
    const pause = () => new Promise((resolve) => setTimeout(resolve, USER_PAUSE_MS));
    const times = [];
    for (let run = 0; run < STEADY_WARMUP_RUNS + STEADY_RUNS; run += 1) {
      await arrive();
      await pause();
      const start = performance.now();
      await action(run);
      if (run >= STEADY_WARMUP_RUNS) times.push(performance.now() - start);
    }
    return median(times);
  }

  // A work order that is still open, whose findings each action saves.
  const openOrder = (state) => state.orders.find((order) => order.status === "Unscheduled");

  // The small changes a user makes one after another on the shell's workspace.
  function smallChanges(shell, state) {
    const open = openOrder(state);
    return {
      action: (run) => shell.act("save", { collection: "orders", data: { id: open.id, findings: `Cleaned filters ${run}` } }),
      // A new request for a customer typed on the spot, who becomes a client with a site.
      newRequest: (run) => shell.act("request", {
        serviceId: state.services[0].id, serviceVersion: "", pricingBasis: "duration", duration: "45", serviceCharge: "", issue: "Not cooling",
        customer: { name: `Walk-in ${run}`, nic: "", mobile: "0771234567", secondaryPhone: "", email: "", city: "Kandy", addressLine1: `${run} Road`, addressLine2: "", postalCode: "20000" },
        productProvider: "customer", productLines: [],
      }),
      preferences: preferenceChange(shell),
    };
  }

  async function measure(state) {
    const text = JSON.stringify(state);
    const textFile = join(scratch, `state-${state.orders.length}.json`);
    await writeFile(textFile, text);
    await host.api("db/commit-state", { state });
    const shell = await shellRoad();
    const { action } = smallChanges(shell, state);
    const reopen = async () => {
      dropHeldWorkspace();
      shell.takeIn(await apiRequest("workspace"));
    };
    const saves = catalogSaves(shell);
    const rows = {
      first: () => timed((run) => {
        dropHeldWorkspace();
        return action(run);
      }),
      openThenAction: () => actionAMomentAfter(reopen, action),
      changes: () => hostChangesMs(state, openOrder(state)),
      read: () => timed(() => host.api("workspace")),
      commit: () => timed(() => host.api("db/commit-state", { state })),
      catalogThenAction: () => actionAMomentAfter(saves.services, action),
    };
    // A catalog is saved from a form a user has filled in: each save comes a
    // moment after the one before it, as an action comes a moment after the open.
    // The save's time takes in the check the interface runs on the workspace
    // it left, queued for the moment the save's screen has been painted.
    const checkedAhead = () => new Promise((resolve) => setTimeout(resolve, 0));
    for (const kind of CATALOG_KINDS) {
      rows[kind] = () => actionAMomentAfter(async () => {}, async (run) => {
        await saves[kind](run);
        await checkedAhead();
      });
    }
    const times = { baseline: sqliteWriteMs(scratch, textFile, BASELINE_RUNS), ...(await timeRows(rows)) };
    return { megabytes: text.length / 1e6, times };
  }

  // The small changes take a few milliseconds, as much as the machine drifts
  // over the minute a size takes: the two sizes take turns over a few
  // rounds, each from its stored state read afresh, and each row gives the
  // median of its rounds.
  async function measureSmallChanges(states) {
    const rounds = states.map(() => []);
    for (let round = 0; round < STEADY_ROUNDS; round += 1) {
      for (const [size, state] of states.entries()) {
        await host.api("db/commit-state", { state });
        dropHeldWorkspace();
        const changes = Object.entries(smallChanges(await shellRoad(), state));
        rounds[size].push(await timeRows(Object.fromEntries(changes.map(([key, change]) => [key, () => steady(change)]))));
      }
    }
    return rounds.map(middle);
  }

  // The small workspace again, alone and with 200 of its work orders holding
  // a stored service report of 2 MB each (Base64 of a PDF's first bytes, then
  // filler), each timed over more runs than the rows above: a change of a
  // fraction of a millisecond is the question here. The two take turns over
  // a few rounds, so that the machine's drift over a minute falls on both
  // alike; each gives the median of its rounds.
  async function measureWithReports() {
    const plain = syntheticWorkspace(ORDER_COUNTS[0]);
    const report = "JVBERi0x" + "A".repeat(REPORT_CHARS - 8);
    const reported = { ...plain, orders: plain.orders.map((order, i) => (i < REPORT_COUNT ? { ...order, report, reportAt: "2026-12-01T10:00:00+00:00" } : order)) };
    const open = plain.orders.find((order, i) => i >= REPORT_COUNT && order.status === "Unscheduled");
    const timesOf = async (state) => {
      await host.api("db/commit-state", { state });
      dropHeldWorkspace();
      const shell = await shellRoad();
      const action = (run) => shell.act("save", { collection: "orders", data: { id: open.id, findings: `Cleaned filters ${run}` } });
      await action(0);
      const saves = catalogSaves(shell);
      const rows = { action: () => many(action), preferences: () => many(preferenceChange(shell)) };
      for (const kind of CATALOG_KINDS) rows[kind] = () => many(saves[kind]);
      // Last: it leaves the workspace the client holds behind.
      rows.changes = () => hostChangesMs(state, open, many);
      return timeRows(rows);
    };
    const rounds = { alone: [], reported: [] };
    for (let round = 0; round < REPORT_ROUNDS; round += 1) {
      rounds.alone.push(await timesOf(plain));
      rounds.reported.push(await timesOf(reported));
    }
    return { alone: middle(rounds.alone), reported: middle(rounds.reported) };
  }

  const states = ORDER_COUNTS.map(syntheticWorkspace);
  const measured = [];
  for (const state of states) measured.push(await measure(state));
  const smallChangeTimes = await measureSmallChanges(states);
  measured.forEach((sized, size) => Object.assign(sized.times, smallChangeTimes[size]));
  const reports = await measureWithReports();
  const [small, large] = measured;
  console.log(`state: ${small.megabytes.toFixed(1)} MB at 1k work orders, ${large.megabytes.toFixed(1)} MB at 10k`);
  const row = (name, key) => {
    const cell = (m) => `${m.times[key].toFixed(1).padStart(8)} ms (x${(m.times[key] / m.times.baseline).toFixed(1).padStart(5)})`;
    return `${name.padEnd(40)} 1k ${cell(small)}   10k ${cell(large)}   10k/1k ${(large.times[key] / small.times[key]).toFixed(1).padStart(5)}`;
  };
  console.log(row("baseline: SQLite write of the state", "baseline"));
  console.log(row("first action, reading the workspace", "first"));
  console.log(row("one action a moment after the open", "openThenAction"));
  console.log(row("one action through the backend client", "action"));
  console.log(row("one new request for a new customer", "newRequest"));
  console.log(row("one preference change", "preferences"));
  console.log(row("  the host's db/commit-changes alone", "changes"));
  console.log(row("  the host's workspace read alone", "read"));
  console.log(row("  the host's db/commit-state alone", "commit"));
  console.log(row("one service catalog save", "services"));
  console.log(row("one product catalog save", "products"));
  console.log(row("one registry save", "registry"));
  console.log(row("one people catalog save", "people"));
  console.log(row("one action a moment after a catalog save", "catalogThenAction"));
  const withReports = (name, key) =>
    console.log(`${name.padEnd(40)} 1k + ${REPORT_COUNT} reports ${reports.reported[key].toFixed(1).padStart(8)} ms (x${(reports.reported[key] / reports.alone[key]).toFixed(2)} of 1k alone, ${reports.alone[key].toFixed(1)} ms)`);
  withReports("one action, 2 MB reports stored", "action");
  withReports("  the host's db/commit-changes alone", "changes");
  withReports("one preference change", "preferences");
  withReports("one service catalog save", "services");
  withReports("one product catalog save", "products");
  withReports("one registry save", "registry");
  withReports("one people catalog save", "people");
} finally {
  await session?.close();
  await server.close();
  await rm(scratch, { recursive: true, force: true });
}
