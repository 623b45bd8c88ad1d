// Benchmark of saving one client in a large people catalog (2,000 clients,
// 20,000 attendance entries), end to end as the client screen does it: the
// client built and the whole catalog checked by the rules, sent as JSON text
// through the real `save_people_catalog` of the test host, and the stored
// workspace read back. The baseline, measured in the same run, writes the same
// catalog text into an SQLite row in one transaction. Prints both times and
// their ratio, and the share of the command alone.
// Run: node bench/people_catalog_save.mjs (after the native build)
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startModuleServer } from "./web_modules.mjs";
import { startSignedInHost } from "../e2e/tests/fixtures/signedInHost.mjs";
import { median } from "./median.mjs";
import { sqliteWriteMs } from "./sqlite_baseline.mjs";

const CLIENTS = 2_000;
const EMPLOYEES = 60;
const ATTENDANCE = 20_000;
const RUNS = 7;

const server = await startModuleServer();

function day(n) {
  return new Date(Date.UTC(2024, 0, 1 + n)).toISOString().slice(0, 10);
}

function seed(buildAttendanceEntry) {
  return (state) => {
    const employees = Array.from({ length: EMPLOYEES }, (_, i) => ({ id: `emp-${i}`, number: `EMP-${String(i + 2).padStart(4, "0")}`, name: `Worker ${i}`, role: "Technician", active: true }));
    const clients = Array.from({ length: CLIENTS }, (_, i) => ({
      id: `client-${i}`, number: `CLT-${String(i + 1).padStart(4, "0")}`, name: `Client ${i}`, phone: `+9477${String(i).padStart(7, "0")}`, city: "Kandy", addressLine1: `${i} Lake Road`,
    }));
    const attendance = Array.from({ length: ATTENDANCE }, (_, n) => buildAttendanceEntry({ employeeId: `emp-${n % EMPLOYEES}`, date: day(Math.floor(n / EMPLOYEES)), status: "Leave" }, employees[n % EMPLOYEES]));
    return { ...state, employees: [...state.employees, ...employees], clients, attendance };
  };
}



let session = null;
const scratch = await mkdtemp(join(tmpdir(), "quorin-bench-people-"));
try {
  const load = (path) => server.ssrLoadModule(path);
  const { buildAttendanceEntry } = await load("/web/rules/people/attendance.ts");
  const { saveClient } = await load("/web/rules/transport/clientSave.ts");
  const { storedWorkspace, catalogToSave } = await load("/web/rules/transport/peopleCatalogStore.ts");
  const { newClientForm } = await load("/web/widgets/personEditor/clientForm.ts");
  const { invokeCommand } = await load("/web/rules/transport/invokeCommand.ts");
  session = await startSignedInHost({ seed: seed(buildAttendanceEntry) });
  const host = session.host;
  globalThis.window = {
    __QUORIN_IPC__: { invoke: (cmd, args) => host.invoke(cmd, args).then((answer) => (answer.ok ? answer.value : Promise.reject(new Error(answer.error)))) },
  };

  let workspace = await storedWorkspace();
  const times = [];
  for (let run = 0; run < RUNS; run += 1) {
    const form = { ...newClientForm(`Bench Client ${run}`), clientType: "Individual / Residential", nic: "199512345678", phone: "771234567", addressLine1: "1 Road", city: "Kandy" };
    const started = performance.now();
    await saveClient(workspace, form, (next) => {
      workspace = next;
    });
    times.push(performance.now() - started);
  }
  const text = JSON.stringify(catalogToSave(workspace, {}));
  const textFile = join(scratch, "catalog.json");
  await writeFile(textFile, text);
  const saveMs = median(times);
  const commandTimes = [];
  for (let run = 0; run < 3; run += 1) {
    const started = performance.now();
    await invokeCommand("save_people_catalog", { businessId: workspace.id, catalog: text });
    commandTimes.push(performance.now() - started);
  }
  const baselineMs = sqliteWriteMs(scratch, textFile, RUNS);
  console.log(`people catalog: ${workspace.state.clients.length} clients, ${workspace.state.attendance.length} attendance entries, ${(text.length / 1e6).toFixed(1)} MB of JSON`);
  console.log(`save one client end to end: ${saveMs.toFixed(1)} ms; SQLite write of the same bytes: ${baselineMs.toFixed(1)} ms; ratio ${(saveMs / baselineMs).toFixed(1)}`);
  console.log(`of which the command alone (test-host transfer, native check and write): ${median(commandTimes).toFixed(1)} ms; ratio ${(median(commandTimes) / baselineMs).toFixed(1)}`);
} finally {
  await session?.close();
  await server.close();
  await rm(scratch, { recursive: true, force: true });
}
