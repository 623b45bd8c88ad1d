// Screenshots of the gallery in both themes, for a person to look over.
import assert from "node:assert/strict";
import { stat } from "node:fs/promises";
import { join } from "node:path";
import { openPage } from "../harness/pages.mjs";
import { createFakeBackend } from "../harness/fakeBackend.mjs";

async function saved(path) {
  assert.ok((await stat(path)).size > 10_000, `${path} looks empty`);
}

/** An element's box in page coordinates, so a full-page shot is not covered by the sticky title bar. */
function pageBox(locator) {
  return locator.evaluate((element) => {
    const box = element.getBoundingClientRect();
    return { x: box.x + scrollX, y: box.y + scrollY, width: box.width, height: box.height };
  });
}

export function register(test) {
  for (const theme of ["light", "dark"]) {
    test(`screenshots of the widget gallery in the ${theme} theme`, async ({ browser, urls, screenshotDir }) => {
      const shot = (name) => join(screenshotDir, `${name}-${theme}.png`);
      const { page, problems } = await openPage(browser.context, `${urls.gallery}/?theme=${theme}`, {
        backend: createFakeBackend(),
        colorScheme: theme,
        reducedMotion: "reduce",
      });
      try {
        await page.getByTestId("languages").waitFor();
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: shot("gallery"), fullPage: true });
        await page.screenshot({ path: shot("languages"), fullPage: true, clip: await pageBox(page.getByTestId("languages")) });

        await page.getByRole("combobox", { name: "City" }).click();
        await page.keyboard.press("ArrowDown");
        await page.getByTestId("search").scrollIntoViewIfNeeded();
        await page.screenshot({ path: shot("search-select") });
        await page.keyboard.press("Escape");

        await page.getByRole("button", { name: "Open work order" }).click();
        await page.getByRole("combobox", { name: "Technician" }).click();
        await page.screenshot({ path: shot("dialog") });
        await page.keyboard.press("Escape");
        await page.getByRole("button", { name: "Client details" }).click();
        await page.screenshot({ path: shot("nested-dialog") });

        for (const name of ["gallery", "languages", "search-select", "dialog", "nested-dialog"]) await saved(shot(name));
        assert.deepEqual(problems(), []);
      } finally {
        await page.close();
      }
    });
  }

  test("screenshot of the gallery laid out right to left", async ({ browser, urls, screenshotDir }) => {
    const path = join(screenshotDir, "gallery-rtl-light.png");
    const { page } = await openPage(browser.context, `${urls.gallery}/?dir=rtl`, {
      backend: createFakeBackend(),
      reducedMotion: "reduce",
    });
    try {
      await page.getByTestId("controls").waitFor();
      await page.screenshot({ path });
      await saved(path);
    } finally {
      await page.close();
    }
  });
}
