// Benchmark of the attendance panel: 50 employees with a clock entry for
// every day of the last 12 months, rendered once with the day's rows and the
// month's totals (what the one-second tick redoes). The baseline, in the same
// run, renders the panel for the same employees without entries. Target:
// under 100 ms a render.
// Run: node bench/attendance_render.mjs
import { startModuleServer } from "./web_modules.mjs";
import { medianTime } from "./median.mjs";

const EMPLOYEES = 50;
const DAYS = 365;
const TARGET_MS = 100;
const WARMUP_RUNS = 3;
const RUNS = 11;
const HOUR = 3_600_000;

const server = await startModuleServer();


try {
  const load = (path) => server.ssrLoadModule(path);
  const { createElement } = await import("react");
  const { renderToString } = await import("react-dom/server");
  const { clockInOut } = await load("/web/rules/people/attendance.ts");
  const { AttendancePanel } = await load("/web/people/AttendancePanel.tsx");

  const employees = Array.from({ length: EMPLOYEES }, (_, i) => ({ id: `emp-${i}`, number: `EMP-${String(i + 1).padStart(4, "0")}`, name: `Worker ${i}`, phone: `+9477${String(i).padStart(7, "0")}`, active: true, hourlyLaborCostCents: 150000 }));
  // Each day from 08:00 to 17:30 in Colombo (02:30 to 12:00 UTC), ending yesterday.
  const midnight = Date.UTC(new Date().getUTCFullYear(), new Date().getUTCMonth(), new Date().getUTCDate());
  const attendance = [];
  for (let d = DAYS; d >= 1; d -= 1) {
    const start = midnight - d * 24 * HOUR + 2.5 * HOUR;
    for (const employee of employees) {
      const open = clockInOut([], employee, "in", start, 480);
      attendance.push(clockInOut([open], employee, "out", start + 9.5 * HOUR, 480));
    }
  }

  const workspace = (entries) => ({ id: "b", email: "", owner: "", ownerAvatar: null, version: "1", guideSeen: true, needsMasterPassword: false, needsCompanySetup: false, state: { employees, attendance: entries, attendanceStandardMinutes: 480 } });
  const timeRender = (ws) => {
    const element = createElement(AttendancePanel, { workspace: ws, commit: async () => undefined, notify: () => undefined });
    return medianTime(() => renderToString(element), WARMUP_RUNS, RUNS);
  };

  const full = timeRender(workspace(attendance));
  const empty = timeRender(workspace([]));
  console.log(`attendance panel: ${EMPLOYEES} employees, ${attendance.length} clock entries`);
  console.log(`render: ${full.toFixed(1)} ms (target under ${TARGET_MS} ms); without entries: ${empty.toFixed(1)} ms; ratio ${(full / empty).toFixed(1)}`);
} finally {
  await server.close();
}
