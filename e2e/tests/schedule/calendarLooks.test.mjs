// The calendar's controls against the real test host: the period's heading
// keeps each of its dates whole on one line (a week's "Dec 14, 2026 – Dec 20,
// 2026" breaks only at the dash), its first day read first, in every look and
// in Arabic at the largest text size, and each status chip of the legend reads at 4.5:1 or more
// against its tint over either end of the panel's gradient, light and dark.
import assert from "node:assert/strict";
import { contrastRatio, paintedColours } from "../fixtures/contrast.mjs";
import { phraseLines, sidewaysScrollers } from "../fixtures/layoutChecks.mjs";
import { ARABIC_AT_140, LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { addCatalog, addOrder, addRequest, withRules } from "./scheduleSeed.mjs";
import { openSchedulePage } from "./scheduleSteps.mjs";

const WEEK_DAY = "2026-12-16";
const BETWEEN = " – ";
const STATUSES = ["unscheduled", "scheduled", "in-progress", "on-hold", "completed", "cancelled", "missed"];
const LEGIBLE = 4.5;

const seed = (state) =>
  withRules((rules) => {
    const service = addCatalog(state, rules);
    addOrder(rules, state, service, "Galle Face Residences", { date: WEEK_DAY, time: "10:00" });
    addRequest(rules, state, service, "Matara Guest House");
    return state;
  });

/** Whether the box `first` reads before `second` in a text of direction `dir`: on a line above, or before it on the same line. */
function readsBefore(first, second, dir) {
  if (first.bottom <= second.top + 1) return true;
  if (Math.abs(first.top - second.top) > 2) return false;
  return dir === "rtl" ? first.left >= second.right - 1 : first.right <= second.left + 1;
}

/** The heading's dates that a line break cuts, whether they read in order, and whether the heading runs out of its box. */
async function headingLayout(page, dir) {
  const heading = page.locator(".cal-period-heading h2");
  const dates = (await heading.textContent()).split(BETWEEN);
  const lines = await phraseLines(heading, dates);
  return {
    cut: dates.filter((_, index) => lines[index] === null || lines[index].length !== 1),
    inOrder: lines.every((line, index) => index === 0 || (line && lines[index - 1] && readsBefore(lines[index - 1][0], line[0], dir))),
    overflows: await heading.evaluate((element) => element.scrollWidth > element.clientWidth + 1),
  };
}

/**
 * Each status chip's text colour and its tint painted over each end of the controls panel's gradient, for chips
 * of every status added to the page's own legend.
 */
async function chipColours(page) {
  const chips = await page.evaluate((statuses) => {
    const panel = document.querySelector(".cal-controls");
    const legend = document.createElement("div");
    legend.className = "cal-legend";
    legend.innerHTML = statuses.map((status) => `<span class="cal-status status-${status}">${status}</span>`).join("");
    panel.append(legend);
    const ends = ["--panel", "--card-end"].map((token) => getComputedStyle(panel).getPropertyValue(token).trim());
    const found = [...legend.children].map((chip) => {
      const style = getComputedStyle(chip);
      return { status: chip.textContent, text: style.color, tint: style.backgroundColor, ends };
    });
    legend.remove();
    return found;
  }, STATUSES);
  const colours = [];
  for (const { status, text, tint, ends } of chips) {
    const [drawnText, ...grounds] = await page.evaluate(paintedColours, [[text], ...ends.map((end) => [end, tint])]);
    colours.push({ status, text: drawnText, grounds });
  }
  return colours;
}

export function register(test) {
  test("schedule: the period heading's dates stay whole in every look, and the legend's status chips read at 4.5:1", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "schedule");
      for (const look of [...LOOKS, ...ARABIC_AT_140]) {
        await showLook(page, session, look);
        await openSchedulePage(page);
        await page.locator(".cal-period-actions input[type=date]").fill(WEEK_DAY);
        for (const [tab, view] of [[1, "week"], [0, "day"]]) {
          await page.locator(".cal-view-tabs [role=tab]").nth(tab).click();
          await page.locator(`.cal-${view}-panel`).waitFor();
          const dir = look.language === "ar" ? "rtl" : "ltr";
          assert.deepEqual(await headingLayout(page, dir), { cut: [], inOrder: true, overflows: false }, `the ${view} heading (${look.name})`);
          assert.deepEqual(await sidewaysScrollers(page, ".cal-controls"), [], `the controls scroll nothing sideways in the ${view} view (${look.name})`);
          await shot(`calendar-${view}-heading`, look);
        }
        if (look.language === "en" && look.zoom === 100 && look.viewport.width > 1000) {
          const faint = (await chipColours(page))
            .map(({ status, text, grounds }) => [status, Math.min(...grounds.map((ground) => contrastRatio(text, ground)))])
            .filter(([, ratio]) => ratio < LEGIBLE)
            .map(([status, ratio]) => `${status} ${ratio.toFixed(2)}:1`);
          assert.deepEqual(faint, [], `status chips under ${LEGIBLE}:1 (${look.name})`);
        }
      }
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
