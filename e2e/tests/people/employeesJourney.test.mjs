// The employee page against the real test host, with the page's clock set in
// Sri Lanka time: clocking in at 08:00 and out at 17:30, an open shift left
// from the night before, the two-role limit and an existing role typed in
// another case, each read back from the store; the directory's every column in
// view in a narrow window, and names read as names in the attendance rows.
import assert from "node:assert/strict";
import { startSignedInHost } from "../fixtures/signedInHost.mjs";
import { arabic, darkTheme, goTo, openWorkspaceAt, shooter, SIZES } from "./peopleSteps.mjs";

const MORNING = new Date("2026-03-02T08:00:00+05:30");
const EVENING = new Date("2026-03-02T17:30:00+05:30");
const KAVI = { id: "emp-kavi", number: "EMP-0002", name: "Kavi Silva", email: "kavi.silva@lankacool.lk", phone: "+94771234567", city: "Kandy", roles: ["Technician"], role: "Technician", active: true, hourlyLaborCostCents: 150000 };
const RUWAN = { id: "emp-ruwan", number: "EMP-0003", name: "Ruwan Dias", phone: "+94772223334", roles: ["Technician"], role: "Technician", active: true };
// Ruwan clocked in at 20:00 the evening before and never clocked out.
const OPEN_SHIFT = {
  id: "att-open", employeeId: "emp-ruwan", date: "2026-03-01", status: "Present", checkIn: "20:00", checkOut: "",
  totalMinutes: 0, overtimeMinutes: 0, rateCents: null, updatedAt: "2026-03-01T14:30:00.000Z",
  clockVersion: 1, sessions: [{ start: "2026-03-01T14:30:00.000Z", end: null }], standardMinutes: 480,
};

function seed(state) {
  return { ...state, roles: ["Owner", "Technician", "Lead Tech", "Admin"], employees: [...state.employees, KAVI, RUWAN], attendance: [OPEN_SHIFT], attendanceStandardMinutes: 480 };
}

const rowOf = (page, name) => page.getByRole("table", { name: "Daily Attendance" }).locator("tbody tr").filter({ hasText: name });

async function attendance(page, shot) {
  await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button", { name: "HR & Attendance" }).click();
  await page.getByText("Ruwan Dias · Open shift from 2026-03-01").waitFor();
  assert.equal(await rowOf(page, "Ruwan Dias").getByRole("button", { name: "Clock In" }).isDisabled(), true);
  // A name without an entry to open still reads as a name, at the row's size, not as a greyed control.
  const name = rowOf(page, "Kavi Silva").getByRole("button", { name: "Kavi Silva" });
  assert.equal(await name.isDisabled(), true);
  const [nameSize, cellSize, opacity] = await name.evaluate((button) => [getComputedStyle(button).fontSize, getComputedStyle(button.closest("td")).fontSize, getComputedStyle(button).opacity]);
  assert.deepEqual([nameSize, opacity], [cellSize, "1"]);
  await rowOf(page, "Kavi Silva").getByRole("button", { name: "Clock In" }).click();
  await page.getByText("Employee Clocked In").first().waitFor();
  await shot("employees-attendance", "narrow");
  await page.clock.pauseAt(EVENING);
  await rowOf(page, "Kavi Silva").getByRole("button", { name: "Clock Out" }).click();
  await page.getByText("Employee Clocked Out").first().waitFor();
  assert.match(await rowOf(page, "Kavi Silva").textContent(), /Clocked Out.*9h 30m/);
  const month = await page.getByRole("table", { name: "Monthly Timesheet" }).locator("tbody tr").filter({ hasText: "Kavi Silva" }).textContent();
  assert.match(month, /8h 00m.*1h 30m.*9h 30m.*LKR 14,250\.00/);
  await shot("employees-attendance");
}

async function roles(page, session) {
  await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button", { name: "Employees" }).click();
  await page.getByRole("table", { name: "Employees" }).locator("tbody tr").filter({ hasText: "Kavi Silva" }).getByRole("button", { name: "Edit" }).click();
  const dialog = page.getByRole("dialog", { name: "Edit Employee" });
  await dialog.getByRole("tab", { name: "Role & Credentials" }).click();
  const choices = dialog.getByRole("group", { name: "Position / Role" });
  await choices.getByRole("button", { name: "Lead Tech" }).click();
  await choices.getByRole("button", { name: "Admin" }).click();
  await dialog.getByRole("alert").filter({ hasText: "Select Up To Two Roles." }).waitFor();
  assert.equal(await choices.getByRole("button", { name: "Admin" }).getAttribute("aria-pressed"), "false");
  await choices.getByRole("button", { name: "Lead Tech" }).click();
  await dialog.getByLabel("Add New Role").fill("lead tech");
  await dialog.getByRole("button", { name: "Add", exact: true }).click();
  await page.waitForFunction(() => document.querySelector('[aria-label="Add New Role"]')?.value === "");
  assert.equal(await choices.getByRole("button", { name: "Lead Tech" }).getAttribute("aria-pressed"), "true");
  await dialog.getByRole("tab", { name: "Profile & Contact" }).click();
  await dialog.getByLabel("NIC Number").fill("199512345678");
  await dialog.getByLabel("Gender").selectOption("Male");
  await dialog.getByRole("tab", { name: "Address" }).click();
  await dialog.getByLabel("Address Line 01", { exact: true }).fill("11A, Main Road");
  await dialog.getByLabel("Postal Code").fill("20000");
  await dialog.getByRole("button", { name: "Save Changes ✓" }).click();
  await dialog.waitFor({ state: "detached" });
  const { state } = await session.host.workspace();
  const kavi = state.employees.find((employee) => employee.id === KAVI.id);
  assert.deepEqual(kavi.roles, ["Technician", "Lead Tech"]);
  assert.equal(state.roles.filter((role) => role.toLowerCase() === "lead tech").length, 1);
}

/**
 * Runs `steps(page, shot, session)` on the employee page of a host seeded by
 * `seedState`, the page's clock held at MORNING; the page must report no
 * problems afterwards.
 */
async function onEmployeePage({ urls, screenshotDir }, seedState, steps) {
  const session = await startSignedInHost({ seed: seedState });
  let opened = null;
  try {
    opened = await openWorkspaceAt(urls, session, MORNING);
    const { page, problems } = opened;
    const shot = await shooter(page, screenshotDir);
    await goTo(page, "employees");
    await steps(page, shot, session);
    assert.deepEqual(problems(), []);
  } finally {
    await opened?.close();
    await session.close();
  }
}

export function register(test) {
  test("people: employees clocked in and out in Sri Lanka time, an open shift from last night, two roles at most", (context) =>
    onEmployeePage(context, seed, async (page, shot, session) => {
      await page.getByRole("heading", { name: "Employee Management" }).waitFor();
      assert.equal(await page.getByRole("table", { name: "Employees" }).locator("tbody tr").count(), 3);
      const kaviRow = page.getByRole("table", { name: "Employees" }).locator("tbody tr").filter({ hasText: "Kavi Silva" });
      assert.equal(await kaviRow.locator(".registry-status").getAttribute("aria-label"), "EMP-0002 Status: Active");
      await page.setViewportSize(SIZES.narrow);
      const [wide, room] = await page.locator(".people-directory .table-scroll").evaluate((scroller) => [scroller.scrollWidth, scroller.clientWidth]);
      assert.ok(wide <= room, `every column, "Action" too, is in view in a narrow window (${wide} > ${room})`);
      await shot("employees-directory");
      await attendance(page, shot);
      const stored = (await session.host.workspace()).state.attendance.find((entry) => entry.employeeId === KAVI.id);
      assert.deepEqual([stored.date, stored.totalMinutes, stored.overtimeMinutes, stored.rateCents], ["2026-03-02", 570, 90, 150000]);
      await roles(page, session);
      await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button", { name: "Roles" }).click();
      await darkTheme(page);
      await shot("employees-roles-dark");
      await shot("employees-roles-dark", "narrow");
    }),
  );

  test("people: employees right to left", (context) =>
    onEmployeePage(context, (state) => arabic(seed(state)), async (page, shot) => {
      await page.getByRole("region", { name: "Employee Directory" }).waitFor();
      await shot("employees-directory-rtl", "narrow");
      await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button", { name: "HR & Attendance" }).click();
      await page.getByRole("region", { name: "Daily Attendance" }).waitFor();
      await shot("employees-attendance-rtl");
      await shot("employees-attendance-rtl", "narrow");
    }),
  );
}
