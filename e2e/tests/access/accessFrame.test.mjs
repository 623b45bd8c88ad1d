// The sign-in screens as a new user meets them, on the real test host: the
// window's title bar stays in view while the taller sign-up form scrolls in its
// own area, a message does not move the button under the pointer, the form is
// named by the page's one top-level heading, and an e-mail typed into a
// right-to-left page still reads left to right.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { openPage } from "../../harness/pages.mjs";
import { startFakePortal } from "../fixtures/fakePortal.mjs";
import { PORTAL, startHostOn } from "../fixtures/signedInHost.mjs";

const box = (locator) => locator.evaluate((element) => element.getBoundingClientRect().toJSON());

export function register(test) {
  test("sign-in screens: title bar in view, steady buttons, headings and right-to-left e-mail on the test host", async ({ browser, urls, screenshotDir }) => {
    const folder = join(screenshotDir, "shell");
    await mkdir(folder, { recursive: true });
    const portal = await startFakePortal(PORTAL, []);
    const host = await startHostOn(portal);
    let opened = null;
    try {
      opened = await openPage(browser.context, `${urls.interface}/`, { backend: host, reducedMotion: "reduce" });
      const { page } = opened;
      await page.setViewportSize({ width: 1440, height: 960 });
      await page.getByRole("button", { name: "Continue with Google" }).waitFor();

      // One top-level heading, and the form named by it.
      assert.deepEqual(await page.getByRole("heading", { level: 1 }).allTextContents(), ["Welcome back"]);
      await page.getByRole("form", { name: "Welcome back" }).waitFor();

      // A message appears above the button without moving it.
      const submit = page.getByRole("button", { name: "Sign in to workspace" });
      const before = await box(submit);
      await submit.click();
      assert.equal((await page.locator(".auth-form [role=alert]").textContent()).trim(), "Please enter your email address");
      assert.deepEqual(await box(submit), before);
      await page.screenshot({ path: join(folder, "sign-in-error-light-1440.png") });

      // The next refusal replaces the message: one line, never a stale one beside it.
      await page.getByLabel("Email address").fill("owner@");
      await page.getByLabel("Portal password").fill("portal-pass");
      await submit.click();
      await page.locator(".text-validation-toast").waitFor();
      assert.deepEqual(await page.getByRole("alert").allTextContents(), ["Enter A Valid Email Address."]);
      await page.getByRole("button", { name: "Dismiss Validation Message" }).click();

      // The sign-up form is taller than the window: it scrolls, the title bar does not.
      await page.getByRole("button", { name: "Sign up" }).click();
      for (const [theme, width, height] of [["light", 1440, 960], ["dark", 900, 650], ["light", 720, 650]]) {
        await page.emulateMedia({ colorScheme: theme });
        await page.evaluate((name) => document.documentElement.setAttribute("data-theme", name), theme);
        await page.setViewportSize({ width, height });
        await page.getByLabel("Confirm password").scrollIntoViewIfNeeded();
        await page.mouse.move(width / 2, height / 2);
        await page.mouse.wheel(0, 2000);
        const bar = await box(page.locator(".access-bar"));
        assert.ok(bar.top >= 0 && bar.bottom <= height, `the title bar stays in view at ${width} x ${height}`);
        assert.ok(await page.getByRole("button", { name: "Close" }).isVisible());
        assert.equal(await page.evaluate(() => document.scrollingElement.scrollTop), 0);
        await page.screenshot({ path: join(folder, `sign-up-scrolled-${theme}-${width}.png`) });
      }

      // Right to left: the e-mail keeps its order, English sentences keep their full stop at the end, and the
      // submit button's arrow points the way the page reads.
      await page.setViewportSize({ width: 1440, height: 960 });
      await page.evaluate(() => {
        document.documentElement.dir = "rtl";
        document.documentElement.lang = "ar";
        document.documentElement.setAttribute("data-theme", "light");
      });
      const email = page.getByLabel("Email address");
      await email.fill("owner@quorin-e2e.org");
      assert.equal(await email.evaluate((element) => getComputedStyle(element).direction), "ltr");
      const sentence = page.locator(".auth-footnote");
      assert.equal(await sentence.evaluate((element) => getComputedStyle(element).unicodeBidi), "plaintext");
      const arrow = page.locator(".auth-submit svg");
      assert.equal(await arrow.evaluate((element) => getComputedStyle(element).transform), "matrix(-1, 0, 0, 1, 0, 0)");
      await page.screenshot({ path: join(folder, "sign-up-rtl-1440.png") });
      assert.deepEqual(opened.problems(), []);
    } finally {
      await opened?.page.close();
      await host.close();
      await portal.close();
    }
  });
}
