// The overview against the real backend: figures from a seeded workspace, a
// notification link, the shortcuts (and their silence while typing), the text
// size by shortcut stored in the settings, and the getting-started guide shown
// once and remembered as skipped across a restart of the host.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { openPage } from "../../harness/pages.mjs";
import { OWNER, openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";

const GUIDE_MARK = `quorin-kvt-guide-v1:${OWNER.email}`;

/** The browser profile is shared by every test: earlier journeys of the same owner may have skipped the guide here. */
async function forgetTheGuide(browser, urls) {
  const { page } = await openPage(browser.context, `${urls.interface}/`);
  await page.evaluate((key) => localStorage.removeItem(key), GUIDE_MARK);
  await page.close();
}

const businessDate = (offsetDays = 0) =>
  new Intl.DateTimeFormat("en-CA", { timeZone: "Asia/Colombo" }).format(new Date(Date.now() + offsetDays * 86_400_000));

const CLIENT = { id: "c-1", number: "CLT-0001", name: "Kandy Lake Hotel", phone: "+94771234567" };
const EMPLOYEE = { id: "e-1", number: "EMP-0001", name: "Saman Kumara" };

function order(n, fields) {
  return {
    id: `o-${n}`, number: `WO-000${n}`, clientId: CLIENT.id, employeeId: EMPLOYEE.id, status: "Scheduled", visitStatus: "Active",
    date: businessDate(), time: "10:00", duration: 60, serviceName: "AC Service", checklist: [], price: 0, labor: 0,
    findings: "", followup: "", parts: [], photos: [], audit: [], ...fields,
  };
}

/** Two visits today (one cancelled beside them), two requests waiting, one plan overdue, one report to prepare. */
function seed(state) {
  state.clients = [...state.clients, CLIENT];
  state.employees = [...state.employees, EMPLOYEE];
  state.requests = [{ id: "r-1", number: "REQ-0001" }, { id: "r-2", number: "REQ-0002" }, { id: "r-3", number: "REQ-0003", orderId: "o-1" }];
  state.orders = [
    order(1, { time: "14:00" }),
    order(2, { status: "Cancelled", time: "08:00" }),
    order(3, { time: "09:30" }),
    order(4, { status: "Completed", date: businessDate(-1) }),
    order(5, { date: businessDate(2) }),
  ];
  state.maintenance = [
    { id: "m-1", number: "MNT-0001", name: "Chiller check", active: true, nextDue: businessDate(-3) },
    { id: "m-2", number: "MNT-0002", name: "Old plan", active: false, nextDue: businessDate(-30) },
  ];
  return state;
}

const texts = (locator) => locator.evaluateAll((elements) => elements.map((element) => element.textContent.trim()));
const box = (locator) => locator.evaluate((element) => element.getBoundingClientRect().toJSON());
const crumb = (page) => page.locator(".topbar .crumb b").textContent();

export function register(test) {
  test("overview journey: figures, notifications, shortcuts, text size and the guide on the test host", async ({ browser, urls, screenshotDir }) => {
    const folder = join(screenshotDir, "shell");
    await mkdir(folder, { recursive: true });
    const session = await startSignedInHost({ seed, guide: true });
    let opened = null;
    try {
      await forgetTheGuide(browser, urls);
      opened = await openWorkspace(browser, urls, session);
      const { page } = opened;
      await page.setViewportSize({ width: 1440, height: 960 });

      // The guide comes up once, and the page behind it does not answer clicks.
      const card = page.getByRole("dialog", { name: "Your day, at a glance" });
      await card.waitFor();
      assert.match(await card.textContent(), /Step 1 of 9/);
      await page.screenshot({ path: join(folder, "guide-light-1440.png") });
      await page.locator(".stat").first().click({ force: true });
      assert.equal(await crumb(page), "Overview");
      await page.locator('[data-guide="overview"]').click();
      await page.getByRole("dialog", { name: "Good service starts here" }).waitFor();
      await page.locator('[data-guide="clients"]').click();
      await page.getByRole("dialog", { name: "Bring your team together" }).waitFor();
      assert.equal(await crumb(page), "Clients");
      await page.getByRole("button", { name: "Skip guide" }).click();
      assert.equal(await page.locator(".guide-card").count(), 0);
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), GUIDE_MARK), "skipped");
      await page.locator('[data-guide="overview"]').click();

      // The figures and the notification count follow the seed.
      await page.locator(".stats-grid").waitFor();
      assert.deepEqual(await texts(page.locator(".stat strong")), ["2", "2", "1", "1"]);
      assert.equal(await page.locator(".notification-bar .count").textContent(), "3");
      assert.match(await page.locator(".notification-bar").textContent(), /Needs your attention/);
      assert.equal(await page.locator(".up-next h2").textContent(), CLIENT.name);
      assert.match(await page.locator(".up-next").textContent(), /09:30/);
      assert.deepEqual(
        (await texts(page.locator(".recent-order b"))),
        ["WO-0005", "WO-0004", "WO-0003", "WO-0002"],
      );
      assert.match(await page.locator(".activity-legend").textContent(), /\d+ service visits/);
      for (const theme of ["light", "dark"]) {
        await page.getByRole("group", { name: "Appearance" }).getByRole("button", { name: theme === "light" ? "Light" : "Dark" }).click();
        for (const [width, height] of [[1440, 960], [720, 900]]) {
          await page.setViewportSize({ width, height });
          await page.screenshot({ path: join(folder, `overview-${theme}-${width}.png`), fullPage: true });
        }
      }
      // In the narrow band the top bar's buttons show icons only and keep their names.
      await page.setViewportSize({ width: 720, height: 900 });
      for (const name of ["Light", "Dark", "Shortcuts", "Open workspace guide"]) {
        const button = page.locator(".topbar").getByRole("button", { name, exact: true });
        assert.ok(await button.isVisible(), `${name} is still there`);
        const words = button.locator("span");
        if ((await words.count()) > 0) assert.ok((await box(words.first())).width <= 1, `${name} shows its icon only`);
      }
      // The panels' shadows reach past the narrow window's edges without making the page scroll sideways.
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth), "the page does not scroll sideways");
      await page.getByRole("group", { name: "Appearance" }).getByRole("button", { name: "Light" }).click();
      await page.setViewportSize({ width: 1440, height: 960 });

      // A notification link opens its page.
      await page.locator(".notification-bar").click();
      assert.deepEqual(await texts(page.locator(".notification-content button")), [
        "2 today’s visits →",
        "2 unassigned requests →",
        "1 overdue maintenance →",
        "1 reports to prepare →",
      ]);
      await page.screenshot({ path: join(folder, "notifications-light-1440.png") });
      await page.getByRole("button", { name: "2 unassigned requests →" }).click();
      assert.equal(await crumb(page), "Service Requests");

      // Shortcuts: Alt+Ctrl+3 opens Work Orders, but not while typing in a field.
      await page.keyboard.press("Control+Alt+1");
      assert.equal(await crumb(page), "Overview");
      await page.keyboard.press("Control+Alt+3");
      assert.equal(await crumb(page), "Work Orders");
      await page.keyboard.press("Control+Alt+1");
      await page.getByLabel("Activity period", { exact: true }).focus();
      await page.keyboard.press("Control+Alt+3");
      assert.equal(await crumb(page), "Overview");
      await page.locator(".day-banner").click();

      // Text size: four steps up reach 140, stored in the settings, and the body text grows to 18.2 px.
      const scale = () => page.evaluate(() => document.documentElement.style.getPropertyValue("--scale"));
      for (const expected of ["1.1", "1.2", "1.3", "1.4", "1.4"]) {
        await page.keyboard.press("Control+Alt+=");
        await page.waitForFunction((value) => document.documentElement.style.getPropertyValue("--scale") === value, expected).catch(async () => {
          throw new Error(`scale ${await scale()}, alert: ${await page.locator(".error").allTextContents()}`);
        });
      }
      await page.waitForFunction(() => getComputedStyle(document.body).fontSize === "18.2px");
      // The controls grow with the text: a select, and the top bar's buttons.
      const controlSizes = await page.evaluate(() =>
        [".main-shell select", ".topbar .shortcut-button", ".topbar .header-signout", ".topbar .header-avatar"].map(
          (selector) => getComputedStyle(document.querySelector(selector)).fontSize,
        ),
      );
      assert.deepEqual(controlSizes, ["16.8px", "16.8px", "16.8px", "16.8px"]);
      assert.equal((await session.host.workspace()).state.settings.zoom, 140);
      await page.screenshot({ path: join(folder, "overview-zoom140-1440.png") });
      await page.keyboard.press("Control+Alt+0");
      await page.waitForFunction(() => getComputedStyle(document.body).fontSize === "13px");

      // Right to left, in Arabic.
      const stored = await session.host.workspace();
      await session.host.api("db/commit-state", { state: { ...stored.state, settings: { ...stored.state.settings, language: "ar" } } });
      await page.reload();
      await page.locator(".stats-grid").waitFor();
      assert.equal(await page.evaluate(() => document.documentElement.dir), "rtl");
      for (const [width, height] of [[1440, 960], [720, 900]]) {
        await page.setViewportSize({ width, height });
        await page.screenshot({ path: join(folder, `overview-rtl-${width}.png`), fullPage: true });
      }

      // After a restart of the host the guide stays away.
      await opened.page.close();
      opened = null;
      await session.restart();
      opened = await openWorkspace(browser, urls, session);
      await opened.page.locator(".stats-grid").waitFor();
      await opened.page.waitForTimeout(300);
      assert.equal(await opened.page.locator(".guide-card").count(), 0);
      assert.deepEqual(opened.problems(), []);
    } finally {
      await opened?.page.close();
      await session.close();
    }
  });
}
