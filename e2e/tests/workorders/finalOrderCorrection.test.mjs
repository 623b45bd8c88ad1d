// A completed work order that another tool left with a start time of "25:00"
// and a technician whose record is gone, on the real test host. Its summary
// offers "Edit Work Order"; the editor opens the start time and the employee
// and nothing else. A save that corrects the time alone is refused naming the
// technician, with the editor showing the employee; once both are corrected
// the store holds them and the rest of the order as it was, and the order is
// final again with nothing left to edit.
import assert from "node:assert/strict";
import { goToPage } from "../directory/views.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const NUMBER = "WO-0003";
const EMPLOYEE_REFUSED = `The Employee Of ${NUMBER} Is No Longer Valid. Open The Work Order And Choose Another To Correct It.`;
const ODD = { time: "25:00", employeeId: "emp-removed" };

const storedOrder = async (session) => (await session.host.workspace()).state.orders.find((order) => order.number === NUMBER);

/** Another tool writes the odd start time and the removed technician into WO-0003; the page then reads the store again. */
async function storeOdd(page, session) {
  const { state } = await session.host.workspace();
  const order = state.orders.find((candidate) => candidate.number === NUMBER);
  assert.equal(order.status, "Completed");
  Object.assign(order, ODD);
  await session.host.api("db/commit-state", { state });
  await page.reload();
  await page.locator(".app-shell").waitFor();
}

async function openOrder(page) {
  await goToPage(page, "work", 0);
  await page.getByRole("button", { name: `Open work order ${NUMBER}` }).click();
  const dialog = page.getByRole("dialog", { name: `Work order · ${NUMBER}` });
  await dialog.waitFor();
  return dialog;
}

/** The Team card of the editor; a narrow window shows one card at a time, through its switch. */
async function teamCard(dialog) {
  await dialog.getByRole("tab", { name: "Resources & Team" }).click();
  const switchButton = dialog.getByRole("group", { name: "Resource cards" }).getByRole("button", { name: "Team", exact: true });
  if (await switchButton.isVisible()) await switchButton.click();
}

const isDisabled = (locator) => locator.evaluate((control) => control.disabled);
// A control by its caption; a select's caption is followed by its options.
const control = (dialog, caption) => dialog.getByLabel(new RegExp(`^${caption.replace(/[()]/g, "\\$&")}`));
const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? "");

async function closeAll(page) {
  while ((await page.getByRole("dialog").count()) > 0) await page.keyboard.press("Escape");
}

// The members of two versions of an order that differ.
const changedKeys = (before, after) =>
  [...new Set([...Object.keys(before), ...Object.keys(after)])].filter((key) => JSON.stringify(before[key]) !== JSON.stringify(after[key])).sort();

export function register(test) {
  test("a completed work order holding an odd start time and a removed technician opens those two fields alone in its editor, is refused naming the technician left as stored, and stores their correction, against the real host", async ({ browser, urls, screenshotDir }) => {
    const { oddWarrantyWorkspace } = await importTypeScript("e2e/tests/workorders/oddAmountsSeed.ts");
    const session = await startSignedInHost({ seed: oddWarrantyWorkspace });
    let opened = null;
    try {
      opened = await openWorkspace(browser, urls, session);
      const { page } = opened;
      const shot = await lookShooter(page, screenshotDir, "finalcorrection");
      await storeOdd(page, session);
      const odd = await storedOrder(session);

      for (const look of LOOKS.filter((candidate) => ["light", "dark"].includes(candidate.name))) {
        await showLook(page, session, look);
        const dialog = await openOrder(page);
        await dialog.getByText("Completed record · final operational details").waitFor();
        await shot("summary", look);
        await dialog.getByRole("button", { name: "Edit Work Order" }).click();
        assert.deepEqual(
          await Promise.all(["Start time", "Visit date", "Duration (minutes)", "Work-order status"].map((caption) => isDisabled(control(dialog, caption)))),
          [false, true, true, true],
        );
        await shot("visit", look);
        await teamCard(dialog);
        assert.deepEqual(await Promise.all(["Employee", "Labor Hours", "Service category"].map((caption) => isDisabled(control(dialog, caption)))), [false, true, true]);
        // The odd start time stands against the visit, not against any technician.
        assert.equal(await control(dialog, "Employee").locator("option", { hasText: "Unavailable" }).count(), 0);
        await dialog.getByText("Assign an employee matching this service.").waitFor();
        await shot("team", look);
        await dialog.getByRole("tab", { name: "Work & Documents" }).click();
        assert.equal(await isDisabled(dialog.getByLabel("Additional notes")), true);
        await closeAll(page);
      }
      await showLook(page, session, LOOKS[0]);

      // The start time corrected alone: the removed technician is refused by name, and the editor shows the employee.
      let dialog = await openOrder(page);
      await dialog.getByRole("button", { name: "Edit Work Order" }).click();
      await control(dialog, "Start time").fill("10:00");
      await dialog.getByRole("button", { name: "Save Work Order" }).click();
      await dialog.getByRole("alert").filter({ hasText: EMPLOYEE_REFUSED }).waitFor();
      assert.equal(await dialog.getByRole("tab", { name: "Resources & Team" }).getAttribute("aria-selected"), "true");
      assert.equal(await focusedId(page), "work-order-employee");
      await shot("employee-refused", LOOKS[0]);
      assert.deepEqual(await storedOrder(session), odd, "a refusal stores nothing");

      await control(dialog, "Employee").selectOption({ label: "Sunil" });
      await dialog.getByRole("button", { name: "Save Work Order" }).click();
      await dialog.waitFor({ state: "detached" });
      const corrected = await storedOrder(session);
      assert.deepEqual([corrected.time, corrected.employeeId], ["10:00", "emp"]);
      // Every save gives the order the service zone of its city.
      assert.deepEqual(changedKeys(odd, corrected), ["employeeId", "time", "zoneId", "zoneName"], "the sound fields stay as stored");

      dialog = await openOrder(page);
      await dialog.getByText("Completed record · final operational details").waitFor();
      assert.equal(await dialog.getByRole("button", { name: "Edit Work Order" }).count(), 0);
      await closeAll(page);
      assert.equal(await page.getByText("Try again").count(), 0);
      assert.deepEqual(opened.problems(), []);
    } finally {
      await opened?.page.close();
      await session.close();
    }
  });
}
