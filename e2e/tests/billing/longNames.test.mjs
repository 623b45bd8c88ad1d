// Long client names on the billing pages against the real test host, in every
// look and in Arabic at the largest text size: each row's "Download PDF" or
// "Generate Invoice" stays drawn whole in view, a document's date beside the
// name reads whole on one line (never cut after a dash, as the work-order
// tables keep theirs), and the page never scrolls sideways.
import assert from "node:assert/strict";
import { rowActionsInReach, wordsCutByLines } from "../fixtures/layoutChecks.mjs";
import { ARABIC_AT_140, LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const LONG_CLIENT = "Ceylon Continental Hospitality Group Beachfront Resort And Conference Centre";
const DATE = /^\d{4}-\d{2}-\d{2}$/;

/** The dates of the tables' rows that a line break cuts. */
async function cutDates(tables) {
  const cells = tables.locator("tbody td").filter({ hasText: DATE });
  const cut = [];
  for (let index = 0; index < (await cells.count()); index += 1) cut.push(...(await wordsCutByLines(cells.nth(index))));
  return cut;
}

export function register(test) {
  test("billing: long client names keep each row's buttons in reach and its date whole, in every look", async ({ browser, urls, screenshotDir }) => {
    const { billingWorkspace } = await importTypeScript("e2e/tests/billing/billingSeed.ts");
    const seed = () => {
      // The billed client's name wherever the records hold it: on the client and copied onto each request and order.
      const state = billingWorkspace();
      const name = JSON.stringify(state.requests[0].customerSnapshot.name);
      return JSON.parse(JSON.stringify(state).replaceAll(name, JSON.stringify(LONG_CLIENT)));
    };
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "billing");
      for (const look of [...LOOKS, ...ARABIC_AT_140]) {
        await showLook(page, session, look);
        await page.locator('[data-guide="billing"]').click();
        const sections = page.getByRole("navigation", { name: "Billing Sections" }).getByRole("button");
        for (let section = 0; section < (await sections.count()); section += 1) {
          await sections.nth(section).click();
          await sections.nth(section).and(page.locator('[aria-current="page"]')).waitFor();
          const tabs = page.locator("main [role=tablist] [role=tab]");
          for (let tab = 0; tab < Math.max(1, await tabs.count()); tab += 1) {
            if ((await tabs.count()) > 0) await tabs.nth(tab).click();
            const where = `Billing section ${section + 1}, table ${tab + 1} (${look.name})`;
            await rowActionsInReach(page, page.locator("main table"), where);
            assert.deepEqual(await cutDates(page.locator("main table")), [], `dates cut in ${where}`);
          }
          await page.evaluate(() => window.scrollTo(0, 0));
          await shot(`long-names-billing-${section + 1}`, look);
        }
      }
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
