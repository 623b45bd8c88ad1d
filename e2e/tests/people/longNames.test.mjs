// Long names on the people pages against the real test host, in every look:
// the Employees and Clients tables keep each row's "Edit" in view beside a long
// name and break an e-mail only between its parts; the employee editor keeps a
// 180-character skill inside its tag, its title, Save and the skill's remove
// button in reach, nothing in it scrolls sideways, and a skill removed by
// keyboard leaves the focus on the next one.
import assert from "node:assert/strict";
import { rowActionsInReach, scrollPageTo, sidewaysScrollers, waitDrawnAtCentre, wordsCutByLines } from "../fixtures/layoutChecks.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { goTo } from "./peopleSteps.mjs";

const SKILL = "VRF_commissioning_".repeat(10).slice(0, 180);
const EMPLOYEE = {
  id: "emp-long", number: "EMP-0002", name: "Wickramasinghe Arachchige Don Chandrasekara Mudiyanselage Bandara",
  email: "wickramasinghe.arachchige.bandara@lankacoolservices.lk", phone: "+94771234567", city: "Kandy",
  roles: ["Technician"], role: "Technician", skills: [SKILL, "AC Repair"], active: true,
};
const CLIENT = {
  id: "cl-long", number: "CLT-0001", name: "Ceylon Continental Hospitality Group Beachfront Resort And Conference Centre",
  email: "facilities.maintenance.department@ceyloncontinentalhospitality.lk", phone: "+94912223344", mobile: "+94912223344",
  addressLine1: "9 Fort Lane", city: "Galle",
};

function seed(state) {
  return { ...state, roles: ["Owner", "Technician"], employees: [...state.employees, EMPLOYEE], clients: [CLIENT] };
}

/**
 * In the table named `table`: brings each row to the middle of the window,
 * then finds its "Edit" drawn in view and its e-mail broken between its parts only.
 */
async function rowsInReach(page, table, look) {
  const rows = page.getByRole("table", { name: table }).locator("tbody tr");
  await rows.first().waitFor();
  for (let index = 0; index < (await rows.count()); index += 1) {
    const row = rows.nth(index);
    await scrollPageTo(row);
    await waitDrawnAtCentre(page, row.getByRole("button", { name: "Edit" }), `"Edit" of ${table} row ${index + 1} (${look.name})`);
    const email = row.locator(".people-stack small");
    if ((await email.count()) > 0) assert.deepEqual(await wordsCutByLines(email), [], `an e-mail breaks only between its parts (${look.name})`);
  }
}

async function longSkill(page, look) {
  await page.getByRole("table", { name: "Employees" }).locator("tbody tr").filter({ hasText: "EMP-0002" }).getByRole("button", { name: "Edit" }).click();
  const dialog = page.getByRole("dialog", { name: "Edit Employee" });
  await dialog.getByRole("tab").nth(2).click();
  const remove = dialog.getByRole("button", { name: `Remove Skill ${SKILL}` });
  await remove.waitFor();
  assert.deepEqual(await sidewaysScrollers(page, ".dialog"), [], `nothing scrolls sideways (${look.name})`);
  await waitDrawnAtCentre(page, dialog.getByRole("heading", { name: "Edit Employee" }), `the editor's title (${look.name})`);
  await waitDrawnAtCentre(page, dialog.getByRole("button", { name: "Save Changes ✓" }), `"Save Changes" (${look.name})`);
  await remove.evaluate((button) => button.scrollIntoView({ block: "center" }));
  await waitDrawnAtCentre(page, remove, `"Remove Skill" (${look.name})`);
}

export function register(test) {
  test("people: long names keep Edit, the editor's buttons and a skill's remove button in reach, in every look", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "people");
      for (const look of LOOKS) {
        await showLook(page, session, look);
        await goTo(page, "clients");
        await rowsInReach(page, "Clients", look);
        await goTo(page, "employees");
        await rowsInReach(page, "Employees", look);
        await shot("long-names-employees", look);
        await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button").nth(1).click();
        await rowActionsInReach(page, page.getByRole("table", { name: "Daily Attendance" }), `Daily Attendance (${look.name})`);
        await shot("long-names-attendance", look);
        await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button").nth(0).click();
        await longSkill(page, look);
        await shot("long-skill", look);
        await page.keyboard.press("Escape");
        await page.getByRole("dialog").waitFor({ state: "detached" });
      }
      // The remove button, pressed by keyboard, takes the skill away and leaves the focus on the next skill's.
      await longSkill(page, LOOKS.at(-1));
      const dialog = page.getByRole("dialog", { name: "Edit Employee" });
      await dialog.getByRole("button", { name: `Remove Skill ${SKILL}` }).focus();
      await page.keyboard.press("Enter");
      await dialog.getByRole("button", { name: `Remove Skill ${SKILL}` }).waitFor({ state: "detached" });
      assert.equal(await dialog.locator(".people-tags li").count(), 1);
      await page.waitForFunction(() => document.activeElement?.getAttribute("aria-label") === "Remove Skill AC Repair");
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
