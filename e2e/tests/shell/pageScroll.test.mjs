// Going to another page starts at the top of the new page, whether through the
// main navigation or a page's tabs, while the sidebar keeps its own scroll.
import assert from "node:assert/strict";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";

const scrolls = (page) =>
  page.evaluate(() => ({ page: document.scrollingElement.scrollTop, sidebar: document.querySelector(".sidebar nav").scrollTop }));

async function scrollDown(page) {
  await page.evaluate(() => window.scrollTo({ top: document.scrollingElement.scrollHeight, behavior: "instant" }));
  await page.waitForFunction(() => document.scrollingElement.scrollTop > 100);
}

export function register(test) {
  test("shell: a page change starts at the top of the new page; the sidebar keeps its scroll", async ({ browser, urls }) => {
    const session = await startSignedInHost();
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize({ width: 1440, height: 420 });
      const navigation = page.getByRole("navigation", { name: "Main Navigation" });
      await page.getByRole("heading", { name: "Daily overview" }).waitFor();

      await scrollDown(page);
      const sidebar = await page.evaluate(() => {
        const nav = document.querySelector(".sidebar nav");
        nav.scrollTop = nav.scrollHeight;
        return nav.scrollTop;
      });
      assert.ok(sidebar > 0, "the sidebar scrolls at this height");
      // Settings is at the sidebar's foot, in view at the sidebar's scroll.
      await navigation.locator('[data-guide="settings"]').click();
      await page.getByRole("navigation", { name: "Settings sections" }).waitFor();
      assert.deepEqual(await scrolls(page), { page: 0, sidebar });

      await navigation.locator('[data-guide="work"]').click();
      await scrollDown(page);
      const requests = page.getByRole("navigation", { name: "Work Orders Sections" }).getByRole("button", { name: "Requests" });
      await requests.click();
      await page.getByText("From the first call to the right person on site.").waitFor();
      assert.equal((await scrolls(page)).page, 0);
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
