// Maintenance plans against the real backend: a plan due yesterday reads
// "Overdue", "Create Visit" stores the occurrence's work order and moves Next
// Due on by the interval, and an interval of 0 is refused on the Schedule
// section before anything is sent.
import assert from "node:assert/strict";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { addCatalog, addPlan, withRules } from "./scheduleSeed.mjs";
import { chooseTheme, openSchedulePage, shoot, useLanguage } from "./scheduleSteps.mjs";

const DAY_MS = 86_400_000;

function daysAfter(date, days) {
  return new Date(Date.parse(`${date}T12:00:00Z`) + days * DAY_MS).toISOString().slice(0, 10);
}

export function register(test) {
  test("schedule: maintenance plans against the test host: due states, Create Visit makes the order and moves Next Due, an interval of 0 is refused", async ({ browser, urls, screenshotDir }) => {
    const seeded = {};
    const session = await startSignedInHost({
      seed: (state) =>
        withRules((rules) => {
          const service = addCatalog(state, rules);
          seeded.yesterday = rules.colomboDate(Date.now() - DAY_MS);
          seeded.plan = addPlan(rules, state, service, { name: "Quarterly AC", nextDue: seeded.yesterday, equipmentIds: [state.equipment.at(-1).id] });
          addPlan(rules, state, service, { name: "Paused chiller care", nextDue: seeded.yesterday, active: false });
          return state;
        }),
    });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize({ width: 1440, height: 960 });
      await openSchedulePage(page, "Maintenance");
      const table = page.getByRole("table", { name: "Maintenance Table" });
      const planRow = table.getByRole("row").filter({ hasText: "Quarterly AC" });
      const pausedRow = table.getByRole("row").filter({ hasText: "Paused chiller care" });
      assert.equal(await planRow.locator(".badge").textContent(), "Overdue");
      assert.equal(await pausedRow.locator(".badge").textContent(), "Inactive");
      assert.equal(await pausedRow.getByRole("button", { name: "Create Visit" }).isDisabled(), true);
      await shoot(page, screenshotDir, "maintenance-light");

      await planRow.getByRole("button", { name: "Create Visit" }).click();
      await page.getByRole("dialog").waitFor();
      const { state } = await session.host.workspace();
      const occurrence = `${seeded.plan.id}:${seeded.yesterday}`;
      const order = state.orders.find((candidate) => candidate.occurrence === occurrence);
      assert.ok(order, "the occurrence's work order is stored");
      assert.equal(order.status, "Unscheduled");
      const nextDue = daysAfter(seeded.yesterday, 30);
      assert.equal(state.maintenance.find((plan) => plan.id === seeded.plan.id).nextDue, nextDue);
      await page.keyboard.press("Escape");
      await page.getByRole("dialog").waitFor({ state: "detached" });
      assert.equal(await planRow.locator("td").nth(3).textContent(), nextDue);
      assert.equal(await planRow.locator(".badge").textContent(), "Upcoming");

      await planRow.getByRole("button", { name: "Edit" }).click();
      const editor = page.getByRole("dialog", { name: "Edit Maintenance Plan" });
      await editor.getByRole("tab", { name: "Schedule" }).click();
      await editor.getByLabel("Repeat Every (Days)").fill("0");
      await editor.getByRole("tab", { name: "Client & Service" }).click();
      await editor.getByRole("button", { name: "Save Plan" }).click();
      assert.equal(await editor.getByRole("alert").textContent(), "Repeat Interval Must Be 1–3650 Days.");
      assert.equal(await editor.getByRole("tab", { name: "Schedule" }).getAttribute("aria-selected"), "true");
      await shoot(page, screenshotDir, "maintenance-editor-refused", { dialog: true });
      assert.equal((await session.host.workspace()).state.maintenance.find((plan) => plan.id === seeded.plan.id).interval, 30);

      await editor.getByLabel("Repeat Every (Days)").fill("45");
      await editor.getByRole("button", { name: "Save Plan" }).click();
      await editor.waitFor({ state: "detached" });
      assert.equal((await session.host.workspace()).state.maintenance.find((plan) => plan.id === seeded.plan.id).interval, 45);

      await chooseTheme(page, "dark");
      await shoot(page, screenshotDir, "maintenance-dark");
      await planRow.getByRole("button", { name: seeded.plan.number }).click();
      const details = page.getByRole("dialog", { name: "Maintenance Plan Details" });
      assert.match(await details.textContent(), /Repeat Every45 Days/);
      assert.match(await details.textContent(), /EquipmentLobby Split AC/);
      await shoot(page, screenshotDir, "maintenance-details-dark", { dialog: true });
      await details.getByRole("button", { name: "Close", exact: true }).click();
      await chooseTheme(page, "light");

      await useLanguage(page, session, "ar");
      await openSchedulePage(page, "Maintenance");
      assert.equal(await page.evaluate(() => document.documentElement.dir), "rtl");
      await shoot(page, screenshotDir, "maintenance-rtl");
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
