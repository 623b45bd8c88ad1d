// Benchmark of one work-order save beside records another tool stored oddly:
// findings saved on one work order, one save after another as a user clicks,
// on a synthetic workspace of 10,000 work orders, clean and with one odd
// record of each kind (a labour figure that is no number, a visit time that
// is no time, an equipment status, a link to a removed employee, a repeated
// order number, an order number that is no text, a client pass in lower
// case, a request with no id and a product whose layout marker is text).
// Then the same save beside one odd record of every kind the record families'
// schemas give (each member of each family holding each odd value), each
// alone. The check remembers what it set aside as left as stored, so the save
// should cost about the same in every case. Prints both medians, the ratio of
// the odd workspace to the clean one measured in the same run, and of the
// generated kinds the slowest ratios and how many pass the goal (at most 1.5).
// Run: node bench/odd_records_save.mjs
import { syntheticWorkspaceMaker } from "./synthetic_workspace.mjs";
import { startModuleServer } from "./web_modules.mjs";
import { medianTime } from "./median.mjs";

const ORDER_COUNT = 10_000;
const GOAL_RATIO = 1.5;
const WARMUP_RUNS = 5;
const RUNS = 31;
const ROUNDS = 3;
// Each generated kind is timed with fewer runs: there are some thousands of them.
const KIND_WARMUP_RUNS = 2;
const KIND_RUNS = 9;
const SLOWEST_SHOWN = 10;
const RETRIES = 2;

const server = await startModuleServer();

try {
  const load = (path) => server.ssrLoadModule(path);
  const { reduceWorkspace } = await load("/web/rules/workspace/reducer.ts");
  const { forgetPassedState } = await load("/web/rules/workspace/workspaceChangeCheck.ts");
  const { buildEquipment } = await load("/web/rules/catalogs/equipment.ts");
  const { RECORD_SCHEMAS } = await load("/web/rules/state/recordSchemas.ts");
  const { oddMembersOf } = await load("/web/rules/workspace/oddMembers.fixture.ts");
  const syntheticWorkspace = await syntheticWorkspaceMaker(load);

  // One odd record of each kind, each replacing a record of the clean state.
  function withOddRecords(clean) {
    const state = { ...clean, orders: [...clean.orders], clients: [...clean.clients], requests: [...clean.requests], products: [...clean.products], equipment: [...clean.equipment] };
    const at = (list, index, change) => (state[list][index] = change(state[list][index]));
    at("orders", 1, (order) => ({ ...order, labor: "abc" }));
    at("orders", 2, (order) => ({ ...order, date: "2025-06-01", time: "25:00", duration: 60 }));
    at("orders", 4, (order) => ({ ...order, employeeId: "removed-employee" }));
    at("orders", 5, (order) => ({ ...order, number: state.orders[6].number }));
    at("orders", 7, (order) => ({ ...order, number: 7 }));
    at("clients", 0, (client) => ({ ...client, passId: "QUORIN-abcdef12" }));
    at("requests", 0, ({ id: _id, ...request }) => request);
    at("equipment", 0, (item) => ({ ...item, status: "Broken" }));
    at("products", 0, (product) => ({ ...product, stockSchema: "1" }));
    return state;
  }

  // The median of findings saved on a sound order, each save on the state the one before left.
  function saveTime(start, warmupRuns = WARMUP_RUNS, runs = RUNS) {
    forgetPassedState();
    const open = start.orders.find((order, index) => index > 10 && order.status === "Unscheduled");
    let state = start;
    return medianTime((run) => {
      const working = { ...state };
      reduceWorkspace(working, "save", { collection: "orders", data: { id: open.id, findings: `Cleaned filters ${run}` } }, "Owner");
      state = working;
    }, warmupRuns, runs);
  }

  // Every generated kind, each alone in its family's second record (the first when the list holds one).
  function* generatedKinds(clean) {
    for (const schema of RECORD_SCHEMAS) {
      const list = clean[schema.list] ?? [];
      if (list.length === 0) continue;
      const index = Math.min(1, list.length - 1);
      for (const { member, kind, write } of oddMembersOf(schema)) {
        const records = [...list];
        records[index] = write(records[index], records);
        yield [`${schema.list}: ${kind} in ${member}`, { ...clean, [schema.list]: records }];
      }
    }
  }

  const clean = { ...syntheticWorkspace(ORDER_COUNT), equipment: [buildEquipment({ name: "Split AC" }, null, [])] };
  const odd = withOddRecords(clean);
  const rounds = [];
  for (let round = 0; round < ROUNDS; round += 1) rounds.push([saveTime(clean), saveTime(odd)]);
  const middle = (index) => rounds.map((times) => times[index]).sort((a, b) => a - b)[Math.floor(ROUNDS / 2)];
  const [cleanMs, oddMs] = [middle(0), middle(1)];
  const ratio = oddMs / cleanMs;
  console.log(`findings saved on a work order, 10,000 work orders, clean          ${cleanMs.toFixed(2).padStart(8)} ms`);
  console.log(`the same beside one odd record of each kind                        ${oddMs.toFixed(2).padStart(8)} ms`);
  console.log(`ratio odd / clean: ${ratio.toFixed(2)} (goal at most ${GOAL_RATIO}) ${ratio <= GOAL_RATIO ? "met" : "NOT met"}`);

  const kindClean = saveTime(clean, KIND_WARMUP_RUNS, KIND_RUNS);
  // A kind over the goal is timed again, up to RETRIES times, so that a moment
  // of a busy machine is not taken for the cost of the kind.
  const kindRatio = (state) => {
    let ratio = Infinity;
    for (let attempt = 0; attempt <= RETRIES && ratio > GOAL_RATIO; attempt += 1) ratio = Math.min(ratio, saveTime(state, KIND_WARMUP_RUNS, KIND_RUNS) / kindClean);
    return ratio;
  };
  const ratios = [];
  for (const [name, state] of generatedKinds(clean)) ratios.push([name, kindRatio(state)]);
  ratios.sort((a, b) => b[1] - a[1]);
  const met = ratios.filter(([, kindRatio]) => kindRatio <= GOAL_RATIO).length;
  console.log(`one odd record of each generated kind, alone: ${met} of ${ratios.length} within the goal (clean ${kindClean.toFixed(2)} ms); the slowest:`);
  for (const [name, kindRatio] of ratios.slice(0, SLOWEST_SHOWN)) console.log(`  ${kindRatio.toFixed(2).padStart(7)}  ${name}`);
  console.log(`every generated kind ${met === ratios.length ? "met" : "NOT met"} the goal`);
} finally {
  await server.close();
}
