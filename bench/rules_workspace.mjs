// Benchmark of the workspace rules: the whole-state check, the check an action
// runs when one work order changed since the last state that passed, one
// work-order save (which ends with that check), the zone assignment, the changes the save made
// and their application, and the same save along the whole road the interface
// takes (apply to the held workspace, assign zones, send the changes) on
// synthetic workspaces of 1,000 and 10,000 work orders, with clients, sites,
// products, zones and attendance in proportion. The bridge stand-in carries
// every call as JSON text, as the desktop bridge does, and applies the changes
// to its stored state; the whole state's JSON work, which the earlier road
// paid on every action, is measured beside it. Prints the 10k/1k time ratio
// of each: near 10 means linear.
// Run: node bench/rules_workspace.mjs
import { syntheticWorkspaceMaker } from "./synthetic_workspace.mjs";
import { startModuleServer } from "./web_modules.mjs";
import { medianTimeAsync } from "./median.mjs";

const TARGET_MS = 100;
// Untimed runs first, so that the timed ones see compiled code and not the
// collection of the workspace's own construction.
const WARMUP_RUNS = 3;
const RUNS = 11;

const server = await startModuleServer();

try {
  const load = (path) => server.ssrLoadModule(path);
  const { reduceWorkspace } = await load("/web/rules/workspace/reducer.ts");
  const { checkWorkspaceState } = await load("/web/rules/workspace/workspaceCheck.ts");
  const { checkChangedWorkspaceState } = await load("/web/rules/workspace/workspaceChangeCheck.ts");
  const { assignZones } = await load("/web/rules/catalogs/serviceZones.ts");
  const { apiRequest } = await load("/web/rules/transport/apiRequest.ts");
  const { applyStateChanges, stateChanges } = await load("/web/rules/state/stateChanges.ts");
  const syntheticWorkspace = await syntheticWorkspaceMaker(load);
  const timed = (work) => medianTimeAsync(work, WARMUP_RUNS, RUNS);

  // The desktop bridge as the backend answers it: every call and answer
  // carried as JSON text; the stored state kept with its revision, read in one view.
  function installBridge(state) {
    let stored = state;
    let revision = 1;
    const answerOf = (path, body) => {
      if (path === "workspace") return { id: "business", email: "a@b.lk", owner: "Owner", version: "1.0.0", revision, view: "read", state: stored };
      if (path !== "db/commit-changes") throw `Unknown endpoint: ${path}`;
      if (body.revision !== revision || body.view !== "read") throw "The workspace changed while this action ran. Please try again.";
      stored = applyStateChanges(stored, body.changes);
      revision += 1;
      return { revision, view: "read", result: body.result };
    };
    globalThis.window = {
      __QUORIN_IPC__: {
        async invoke(command, args) {
          if (command !== "api_call") throw `Unknown command: ${command}`;
          const { path, body } = JSON.parse(JSON.stringify(args));
          return JSON.parse(JSON.stringify(answerOf(path, body)));
        },
      },
    };
  }

  async function measure(orderCount) {
    const state = syntheticWorkspace(orderCount);
    const open = state.orders.find((order) => order.status === "Unscheduled");
    const saveOf = (run) => ({ collection: "orders", data: { id: open.id, findings: `Cleaned filters ${run}` } });
    const working = { ...state };
    reduceWorkspace(working, "save", saveOf(0), "Owner");
    const next = assignZones(working);
    const changes = stateChanges(state, next);
    const times = {
      check: await timed(() => checkWorkspaceState(state)),
      changed: await timed((run) => checkChangedWorkspaceState(run % 2 === 0 ? next : state)),
      save: await timed((run) => reduceWorkspace({ ...state }, "save", saveOf(run), "Owner")),
      zones: await timed(() => assignZones(state)),
      changes: await timed(() => stateChanges(state, next)),
      apply: await timed(() => applyStateChanges(state, JSON.parse(JSON.stringify(changes)))),
    };
    times.rules = times.save + times.zones + times.changes + times.apply;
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
  console.log(row("the same, one work order changed since", "changed"));
  console.log(row("save of one work order (ends with its check)", "save"));
  console.log(row("assignZones", "zones"));
  console.log(row("stateChanges of the save", "changes"));
  console.log(row("applyStateChanges of them, sent as JSON", "apply"));
  console.log(row("rules of one action: save, zones, changes", "rules"));
  console.log(row("the action through the backend client", "action"));
  console.log(row("  the whole state's JSON the earlier road paid", "json"));
  const met = large.rules <= TARGET_MS ? "met" : "NOT met";
  console.log(`rules of one action at 10,000 work orders: ${large.rules.toFixed(1)} ms (target ${TARGET_MS} ms) ${met}`);
} finally {
  await server.close();
}
