// Benchmark of a keystroke in the service request editor on a workspace of
// 2,000 clients, 100 employees and 20,000 work orders: the work each render
// does (the form change, the live quotation, the dirty check, the client
// suggestions and the team choices of the unchanged slot) against the 16 ms of
// one frame, and against working the slot's availability out again, which the
// editor does once per slot.
// Run: node bench/request_editor_keystroke.mjs
import { startModuleServer } from "./web_modules.mjs";
import { medianTime } from "./median.mjs";

const FRAME_MS = 16;
const WARMUP_RUNS = 5;
const RUNS = 41;

const server = await startModuleServer();

try {
  const load = (path) => server.ssrLoadModule(path);
  const { requestWorkspace } = await load("/web/rules/requests/requests.fixture.ts");
  const { chooseClient, chooseService, requestToForm } = await load("/web/requests/editor/requestForm.ts");
  const { liveQuotation } = await load("/web/requests/editor/liveQuotation.ts");
  const { rememberedTeamChoices, teamChoices, teamSlotOf } = await load("/web/requests/editor/teamChoices.ts");
  const { clientSearchText } = await load("/web/requests/editor/clientChoices.ts");
  const { suggestionsFor } = await load("/web/widgets/SearchSelect.tsx");
  const { formSnapshot, isFormDirty } = await load("/web/requests/draftGuard/formSnapshot.ts");

  const base = requestWorkspace();
  const state = {
    ...base,
    clients: Array.from({ length: 2000 }, (_, i) => ({ ...base.clients[0], id: `c-${i}`, number: `CLT-${String(i).padStart(4, "0")}`, name: `Client ${i}` })),
    employees: Array.from({ length: 100 }, (_, i) => ({ ...base.employees[0], id: `e-${i}`, number: `EMP-${i}`, name: `Tech ${i}` })),
    orders: Array.from({ length: 20000 }, (_, i) => ({ id: `o-${i}`, employeeId: `e-${i % 100}`, date: "2031-03-04", time: `${String(8 + (i % 9)).padStart(2, "0")}:00`, duration: 30, status: "Scheduled", visitStatus: "Active" })),
  };
  const chosen = chooseClient(state, requestToForm(state, { clientId: "", priority: "Normal", issue: "" }), state.clients[0]).form;
  const opened = { ...chooseService(chosen, state.services[0]), requestedDate: "2031-03-04", requestedTime: "10:00", productProvider: "company", productLines: [{ id: "r", productId: "gas", custom: false, quantity: "1", unitPrice: "2500" }] };
  const loaded = formSnapshot(opened);
  const searchTexts = new Map(state.clients.map((client) => [client, clientSearchText(client)]));
  const searchText = (client) => searchTexts.get(client) ?? "";

  const timed = (work) => medianTime(work, WARMUP_RUNS, RUNS);

  const team = rememberedTeamChoices();
  team(state, teamSlotOf(opened, false));
  let form = opened;
  const keystroke = (choices) => (run) => {
    form = { ...form, issue: `Leaking ${run}` };
    liveQuotation(form);
    isFormDirty(form, loaded);
    suggestionsFor(state.clients, "Client 19", { showAll: false, selected: false, browseAll: false, searchText });
    choices(state, teamSlotOf(form, false));
  };
  const keystrokeMs = timed(keystroke(team));
  const recomputingMs = timed(keystroke(teamChoices));

  console.log(`keystroke: ${keystrokeMs.toFixed(2)} ms of script (${(keystrokeMs / FRAME_MS).toFixed(3)} of a ${FRAME_MS} ms frame)`);
  console.log(`keystroke working availability out again: ${recomputingMs.toFixed(2)} ms (${(recomputingMs / keystrokeMs).toFixed(2)}x the keystroke that keeps it per slot)`);
} finally {
  await server.close();
}
