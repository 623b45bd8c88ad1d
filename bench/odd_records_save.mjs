// Benchmark of one work-order save beside records another tool stored oddly:
// findings saved on one work order, one save after another as a user clicks,
// on a synthetic workspace of 10,000 work orders, clean and with one odd
// record of each kind (a labour figure that is no number, a visit time that
// is no time, an equipment status, a link to a removed employee, a repeated
// order number, an order number that is no text, a client pass in lower
// case, a request with no id and a product whose layout marker is text).
// The check remembers what it set aside as left as stored, so the save should
// cost about the same in both. Prints both medians and the ratio of the odd
// workspace to the clean one measured in the same run (goal: at most 1.5).
// Run: node bench/odd_records_save.mjs
import { syntheticWorkspaceMaker } from "./synthetic_workspace.mjs";
import { startModuleServer } from "./web_modules.mjs";
import { medianTime } from "./median.mjs";

const ORDER_COUNT = 10_000;
const GOAL_RATIO = 1.5;
const WARMUP_RUNS = 5;
const RUNS = 31;
const ROUNDS = 3;

const server = await startModuleServer();

try {
  const load = (path) => server.ssrLoadModule(path);
  const { reduceWorkspace } = await load("/web/rules/workspace/reducer.ts");
  const { forgetPassedState } = await load("/web/rules/workspace/workspaceChangeCheck.ts");
  const { buildEquipment } = await load("/web/rules/catalogs/equipment.ts");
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
  function saveTime(start) {
    forgetPassedState();
    const open = start.orders.find((order, index) => index > 10 && order.status === "Unscheduled");
    let state = start;
    return medianTime((run) => {
      const working = { ...state };
      reduceWorkspace(working, "save", { collection: "orders", data: { id: open.id, findings: `Cleaned filters ${run}` } }, "Owner");
      state = working;
    }, WARMUP_RUNS, RUNS);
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
} finally {
  await server.close();
}
