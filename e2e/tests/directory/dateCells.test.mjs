// The work-order and request tables against the real test host, in every
// look: a visit's date and time read left to right, date first, and a line
// break never cuts into either, in Arabic at the largest text size too; each
// row's action button stays in reach.
import assert from "node:assert/strict";
import { scrollPageTo, waitDrawnAtCentre, wordsCutByLines } from "../fixtures/layoutChecks.mjs";
import { ARABIC_AT_140, LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { seedDirectory } from "./directorySeed.mjs";
import { goToPage } from "./views.mjs";

/** Whether the cell shows its date before its time: on its left on one line, or on the line above. */
function dateBeforeTime(cell) {
  const boxOf = (pattern) => {
    const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
    for (let text = walker.nextNode(); text; text = walker.nextNode()) {
      const found = pattern.exec(text.data);
      if (!found) continue;
      const range = document.createRange();
      range.setStart(text, found.index);
      range.setEnd(text, found.index + found[0].length);
      return range.getBoundingClientRect();
    }
    return null;
  };
  const [date, time] = [boxOf(/\d{4}-\d{2}-\d{2}/), boxOf(/\d{2}:\d{2}/)];
  return date.bottom <= time.top + 1 || (Math.abs(date.top - time.top) < 2 && date.right <= time.left);
}

async function datesInOrder(page, look) {
  const rows = page.getByRole("table", { name: "Work Orders Table" }).locator("tbody tr");
  await rows.first().waitFor();
  for (let index = 0; index < (await rows.count()); index += 1) {
    const row = rows.nth(index);
    const cell = row.locator("td").filter({ hasText: /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}$/ });
    assert.deepEqual(await wordsCutByLines(cell), [], `row ${index + 1} (${look.name})`);
    assert.ok(await cell.evaluate(dateBeforeTime), `row ${index + 1} reads its date before its time (${look.name})`);
    await scrollPageTo(row);
    await waitDrawnAtCentre(page, row.getByRole("button", { name: "Open Work Order", exact: true }), `"Open Work Order" of row ${index + 1} (${look.name})`);
  }
}

export function register(test) {
  test("work orders: dates read date first and never break inside, the action in reach, in every look and in Arabic at 140%", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed: seedDirectory });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "directory");
      for (const look of [...LOOKS, ...ARABIC_AT_140]) {
        await showLook(page, session, look);
        await goToPage(page, "work", 0);
        await datesInOrder(page, look);
        await page.evaluate(() => window.scrollTo(0, 0));
        await shot("work-order-dates", look);
      }
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
