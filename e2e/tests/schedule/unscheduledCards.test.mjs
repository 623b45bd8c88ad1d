// The calendar's unscheduled tasks against the real test host, in every look:
// each line of a card, a Latin name or service in an Arabic page too, starts
// on the page's own side, where the card's chips start.
import assert from "node:assert/strict";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { addCatalog, addOrder, addRequest, withRules } from "./scheduleSeed.mjs";
import { openSchedulePage } from "./scheduleSteps.mjs";

/**
 * For each line of the card's main button that spans the card (the name, the
 * service), how far its words start from the button's start side; and the same
 * for the first chip of the row below, for comparison.
 */
function startGaps(button) {
  const style = getComputedStyle(button);
  const rtl = style.direction === "rtl";
  const outer = button.getBoundingClientRect();
  const inset = parseFloat(rtl ? style.paddingRight : style.paddingLeft) + parseFloat(rtl ? style.borderRightWidth : style.borderLeftWidth);
  const start = rtl ? outer.right - inset : outer.left + inset;
  const gap = (element) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    const words = range.getBoundingClientRect();
    return Math.round(rtl ? start - words.right : words.left - start);
  };
  const [name, service, firstChip] = button.children;
  return { name: gap(name), service: gap(service), firstChip: gap(firstChip) };
}

export function register(test) {
  test("calendar: every line of an unscheduled task's card starts on the page's side, in every look", async ({ browser, urls, screenshotDir }) => {
    const seed = (state) =>
      withRules((rules) => {
        const service = addCatalog(state, rules);
        addRequest(rules, state, service, "Matara Guest House");
        addOrder(rules, state, service, "Walk-in Customer");
        return state;
      });
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "schedule");
      for (const look of LOOKS) {
        await showLook(page, session, look);
        await openSchedulePage(page);
        const cards = page.locator(".cal-unscheduled-task > button:first-child");
        await cards.first().waitFor();
        assert.equal(await cards.count(), 2);
        for (const card of await cards.all()) {
          assert.deepEqual(await card.evaluate(startGaps), { name: 0, service: 0, firstChip: 0 }, `${await card.textContent()} (${look.name})`);
        }
        await page.locator(".cal-unscheduled").scrollIntoViewIfNeeded();
        await shot("unscheduled-cards", look);
      }
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
