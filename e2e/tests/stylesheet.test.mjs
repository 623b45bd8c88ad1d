// Stylesheet rules that only a real browser can check: width bands, local theme
// tokens and print rules, on small fixtures of the shell's and the screens' markup.
import assert from "node:assert/strict";
import { openPage } from "../harness/pages.mjs";

const FIXTURE = `
  <aside class="sidebar" data-fixture><nav><button class="active">Overview</button></nav></aside>
  <div class="main-shell" data-fixture>
    <header class="topbar">Workspace / Reports</header>
    <section class="panel category-report">
      <div class="report-screen">On screen</div>
      <div class="category-report-print"><table><thead><tr><th>Record ID</th></tr></thead><tbody><tr><td>WO-0001</td></tr></tbody></table></div>
    </section>
  </div>
  <div class="calendar-module" data-fixture></div>
  <div class="kvt-login" data-fixture></div>`;

async function openFixture({ browser, urls }) {
  const opened = await openPage(browser.context, `${urls.gallery}/`);
  await opened.page.getByTestId("controls").waitFor();
  await opened.page.evaluate((markup) => document.body.insertAdjacentHTML("beforeend", markup), FIXTURE);
  return opened;
}

const styleOf = (page, selector, property) =>
  page.evaluate(([css, name]) => getComputedStyle(document.querySelector(css)).getPropertyValue(name).trim(), [selector, property]);

export function register(test) {
  test("the sidebar floats above 720 px wide and becomes the top block at 720 px", async (context) => {
    const { page } = await openFixture(context);
    try {
      for (const [width, position, left] of [
        [1650, "fixed", "300px"],
        [1280, "fixed", "288px"],
        [1100, "fixed", "252px"],
        [721, "fixed", "222px"],
        [720, "static", "0px"],
      ]) {
        await page.setViewportSize({ width, height: 900 });
        assert.equal(await styleOf(page, ".sidebar", "position"), position, `sidebar at ${width} px`);
        assert.equal(await styleOf(page, ".main-shell", "margin-left"), left, `main column at ${width} px`);
      }
      await page.evaluate(() => (document.documentElement.dir = "rtl"));
      await page.setViewportSize({ width: 1280, height: 900 });
      assert.equal(await styleOf(page, ".sidebar", "right"), "18px");
      assert.equal(await styleOf(page, ".main-shell", "margin-right"), "288px");
    } finally {
      await page.close();
    }
  });

  test("the calendar's and the sign-in page's local tokens follow the theme", async (context) => {
    const { page } = await openFixture(context);
    try {
      const tokens = async () => [
        await styleOf(page, ".calendar-module", "--cal-blue"),
        await styleOf(page, ".kvt-login", "--login-surface"),
      ];
      assert.deepEqual(await tokens(), ["#315f8e", "#f2f7fc"]);
      await page.evaluate(() => (document.documentElement.dataset.theme = "dark"));
      assert.deepEqual(await tokens(), ["#a7cff6", "#182737"]);
    } finally {
      await page.close();
    }
  });

  test("printing a category report shows only its print table, header repeated, at scale 1", async (context) => {
    const { page } = await openFixture(context);
    try {
      await page.evaluate(() => document.documentElement.style.setProperty("--scale", "1.4"));
      assert.equal(await styleOf(page, ".category-report-print", "display"), "none");
      await page.emulateMedia({ media: "print" });
      assert.deepEqual(
        [
          await styleOf(page, ".sidebar", "display"),
          await styleOf(page, ".topbar", "display"),
          await styleOf(page, ".report-screen", "display"),
          await styleOf(page, ".category-report-print", "display"),
          await styleOf(page, ".category-report-print thead", "display"),
          await styleOf(page, ".category-report-print tr", "break-inside"),
          await styleOf(page, "body", "background-color"),
          await styleOf(page, "html", "--scale"),
        ],
        ["none", "none", "none", "block", "table-header-group", "avoid", "rgb(255, 255, 255)", "1"],
      );
    } finally {
      await page.close();
    }
  });
}
