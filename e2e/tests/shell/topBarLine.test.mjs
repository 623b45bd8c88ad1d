// The top bar's actions keep one line at every width from the narrow band to
// the wide one, at 100 % and 140 % text, left to right and right to left: the
// window's controls never drop to a line of their own, and the page never
// scrolls sideways.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";

const WIDTHS = [600, 720, 721, 740, 760, 780, 800, 850, 900, 1000, 1001, 1100];
const LOOKS = [
  { name: "light", theme: "light", language: "en", zoom: 100 },
  { name: "dark", theme: "dark", language: "en", zoom: 100 },
  { name: "text140", theme: "light", language: "en", zoom: 140 },
  { name: "rtl", theme: "light", language: "ar", zoom: 100 },
  { name: "rtl-text140", theme: "light", language: "ar", zoom: 140 },
];
const SHOT_WIDTHS = [721, 780, 900];

/** The distinct vertical centres of the top bar's actions, to the nearest 4 px: one for one line. */
function actionLines() {
  const centres = [...document.querySelectorAll(".top-actions > *")].map((action) => {
    const box = action.getBoundingClientRect();
    return Math.round((box.top + box.bottom) / 8);
  });
  return new Set(centres).size;
}

export function register(test) {
  test("shell: the top bar's actions keep one line from 600 to 1100 px, at 140 % text and right to left", async ({ browser, urls, screenshotDir }) => {
    const folder = join(screenshotDir, "shell");
    await mkdir(folder, { recursive: true });
    const session = await startSignedInHost();
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      for (const look of LOOKS) {
        await showLook(page, session, { ...look, viewport: { width: WIDTHS[0], height: 700 } });
        for (const width of WIDTHS) {
          await page.setViewportSize({ width, height: 700 });
          await page.waitForFunction((expected) => window.innerWidth === expected, width);
          assert.equal(await page.evaluate(actionLines), 1, `one line of actions at ${width} px (${look.name})`);
          const sideways = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
          assert.equal(sideways, 0, `the page does not scroll sideways at ${width} px (${look.name})`);
          if (SHOT_WIDTHS.includes(width)) {
            await page.screenshot({ path: join(folder, `top-bar-${look.name}-${width}.png`), clip: { x: 0, y: 0, width, height: 220 } });
          }
        }
      }
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
