// The calendar against the real backend: a busy day of the week view pages
// five at a time on its own, a filter change returns it to page 1, an open
// task dragged onto tomorrow is scheduled through the dialog and stored, other
// drops do nothing, the four views in light and dark, the month grid's tab
// stop back on the anchor after Today and a period's move, and the month grid's
// keys and the date formats in right-to-left and other scripts, and the day's
// run sheet saved through the scripted save dialog as a PDF read back with
// qpdf and pdftotext.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { TECHNICIAN, addCatalog, addOrder, addRequest, withRules } from "./scheduleSeed.mjs";
import { chooseTheme, openSchedulePage, shoot, useLanguage } from "./scheduleSteps.mjs";

const DAY_MS = 86_400_000;
const BUSY_DAY_VISITS = 12;
const FORMAT_LANGUAGES = ["ar", "fa", "bn", "zh", "ja"];

const addDays = (date, days) => new Date(Date.parse(`${date}T12:00:00Z`) + days * DAY_MS).toISOString().slice(0, 10);

/** Another day of the Monday-first week that holds a date: the next one, or the Saturday before a Sunday. */
function sameWeekNeighbour(date) {
  const sunday = new Date(`${date}T12:00:00Z`).getUTCDay() === 0;
  return addDays(date, sunday ? -1 : 1);
}

async function seedCalendar(seeded) {
  return (state) =>
    withRules((rules) => {
      const service = addCatalog(state, rules);
      const today = rules.colomboToday();
      seeded.today = today;
      seeded.tomorrow = addDays(today, 1);
      // The busy day is tomorrow, where a task is dropped later; the run-sheet
      // day shares its week, so both columns show at once whatever today is.
      seeded.busyDay = seeded.tomorrow;
      seeded.sheetDay = sameWeekNeighbour(seeded.busyDay);
      for (let index = 0; index < BUSY_DAY_VISITS; index += 1) {
        addOrder(rules, state, service, `Busy Customer ${index + 1}`, { date: seeded.busyDay, time: `${String(6 + index).padStart(2, "0")}:00` });
      }
      for (const time of ["14:00", "09:30", "11:00"]) {
        addOrder(rules, state, service, `Sheet Customer ${time}`, { date: seeded.sheetDay, time, employeeId: TECHNICIAN.id });
      }
      seeded.task = addRequest(rules, state, service, "Matara Guest House");
      const cancelled = addOrder(rules, state, service, "Cancelled Walk-in");
      rules.reduceWorkspace(state, "save", { collection: "orders", data: { id: cancelled.id, status: "Cancelled" } }, "Owner");
      return state;
    });
}

const column = (page, date) => page.locator(`.cal-day-column[data-date="${date}"]`);

async function jumpTo(page, date) {
  await page.getByLabel("Jump To Date").fill(date);
}

export function register(test) {
  test("schedule: calendar against the test host: day pagers, filters, drag to schedule, the four views, right-to-left keys and date formats", async ({ browser, urls, screenshotDir }) => {
    const seeded = {};
    const saveFolder = await mkdtemp(join(tmpdir(), "quorin-run-sheet-"));
    const dialogAnswer = process.env.QUORIN_HOST_DIALOG;
    process.env.QUORIN_HOST_DIALOG = saveFolder;
    const session = await startSignedInHost({ seed: await seedCalendar(seeded) }).finally(() => {
      if (dialogAnswer === undefined) delete process.env.QUORIN_HOST_DIALOG;
      else process.env.QUORIN_HOST_DIALOG = dialogAnswer;
    });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize({ width: 1440, height: 960 });
      await openSchedulePage(page);
      await jumpTo(page, seeded.busyDay);

      const busy = column(page, seeded.busyDay);
      const other = column(page, seeded.sheetDay);
      assert.equal(await busy.locator(".cal-visit").count(), 5);
      assert.match(await busy.locator(".cal-pagination").textContent(), /^1–5 of 12Page 1\/3$/);
      await busy.getByRole("button", { name: /^Next Visits · / }).click();
      assert.match(await busy.locator(".cal-pagination").textContent(), /^6–10 of 12Page 2\/3$/);
      assert.match(await other.locator(".cal-pagination").textContent(), /^1–3 of 3Page 1\/1$/);
      await page.getByLabel("Status", { exact: true }).selectOption("Scheduled");
      assert.match(await busy.locator(".cal-pagination").textContent(), /^1–5 of 12Page 1\/3$/);
      await page.getByRole("button", { name: "Clear Filters" }).first().click();

      const tasks = page.getByRole("region", { name: "Unscheduled Visits" });
      const cancelledTask = tasks.locator(".cal-unscheduled-task").filter({ hasText: "Cancelled Walk-in" });
      assert.equal(await cancelledTask.locator("button").first().getAttribute("draggable"), "false");
      assert.equal(await cancelledTask.getByRole("button", { name: "Schedule" }).count(), 0);
      await other.evaluate((target) => {
        const data = new DataTransfer();
        data.setData("text/plain", "orders:not-a-task");
        target.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
      });
      assert.equal(await page.getByRole("dialog").count(), 0, "a foreign drop opens nothing");

      for (const theme of ["light", "dark"]) {
        await chooseTheme(page, theme);
        await shoot(page, screenshotDir, `calendar-week-${theme}`);
        for (const view of ["Day", "Month", "Year"]) {
          await page.getByRole("tab", { name: view }).click();
          await shoot(page, screenshotDir, `calendar-${view.toLowerCase()}-${theme}`);
        }
        await page.getByRole("tab", { name: "Week" }).click();
      }
      await chooseTheme(page, "light");

      await jumpTo(page, seeded.tomorrow);
      const task = tasks.locator(".cal-unscheduled-task").filter({ hasText: "Matara Guest House" }).locator("button").first();
      await task.dragTo(column(page, seeded.tomorrow).locator(".cal-day-heading"));
      const dialog = page.getByRole("dialog", { name: "Schedule Visit" });
      assert.equal(await dialog.getByLabel("Schedule Date").inputValue(), seeded.tomorrow);
      await dialog.getByLabel("Schedule Time").fill("10:00");
      await dialog.getByLabel("Schedule Employee").selectOption(TECHNICIAN.id);
      await shoot(page, screenshotDir, "calendar-schedule-dialog", { dialog: true });
      await dialog.getByRole("button", { name: "Schedule Visit" }).click();
      await dialog.waitFor({ state: "detached" });
      const { state } = await session.host.workspace();
      const order = state.orders.find((candidate) => candidate.requestId === seeded.task.id);
      assert.deepEqual([order.date, order.time, order.employeeId, order.status], [seeded.tomorrow, "10:00", TECHNICIAN.id, "Scheduled"]);
      assert.equal(await page.locator(".cal-schedule-notice").textContent(), `${order.number} scheduled for ${seeded.tomorrow} 10:00`);
      assert.match(await column(page, seeded.tomorrow).locator(".cal-pagination").textContent(), /^1–5 of 13/);
      await page.getByLabel("Search Visits").fill("matara");
      assert.equal(await column(page, seeded.tomorrow).locator(".cal-visit").filter({ hasText: "Matara Guest House" }).count(), 1);
      await page.getByLabel("Search Visits").fill("");
      assert.equal(await tasks.locator(".cal-unscheduled-task").filter({ hasText: "Matara Guest House" }).count(), 0);

      await page.getByRole("button", { name: "Daily Run Sheets" }).click();
      const runSheet = page.getByRole("dialog", { name: "Daily Run Sheets" });
      await runSheet.getByLabel("Date").fill(seeded.sheetDay);
      await runSheet.getByRole("button", { name: "Download Run Sheet PDF" }).click();
      assert.equal(await runSheet.getByRole("status").textContent(), "PDF saved");
      await shoot(page, screenshotDir, "calendar-run-sheet-dialog", { dialog: true });
      const sheet = join(saveFolder, `Daily-Run-Sheet-${seeded.sheetDay}.pdf`);
      execFileSync("qpdf", ["--check", sheet]);
      const text = execFileSync("pdftotext", ["-layout", sheet, "-"], { encoding: "utf8" });
      assert.match(text, /3 Work Orders/);
      const sheetOrders = state.orders.filter((candidate) => candidate.date === seeded.sheetDay).sort((a, b) => a.time.localeCompare(b.time));
      const listed = [...text.matchAll(/Work Order: (WO-\d+)/g)].map((match) => match[1]);
      assert.deepEqual(listed, sheetOrders.map((candidate) => candidate.number));
      assert.deepEqual([...text.matchAll(/Time: (\d\d:\d\d)/g)].map((match) => match[1]), ["09:30", "11:00", "14:00"]);
      await runSheet.getByRole("button", { name: "Cancel" }).click();

      // A day reached with the arrows gives the tab stop back to the anchor once the period moves.
      await page.getByRole("tab", { name: "Month" }).click();
      await page.getByRole("button", { name: "Today", exact: true }).click();
      const tabStop = page.locator(".cal-date-number[tabindex='0']");
      for (const move of [["Today"], ["Next Period", "Previous Period"]]) {
        await tabStop.focus();
        await page.keyboard.press("ArrowRight");
        assert.equal(await tabStop.getAttribute("data-grid-day"), addDays(seeded.today, 1));
        for (const name of move) await page.getByRole("button", { name, exact: true }).click();
        assert.equal(await tabStop.getAttribute("data-grid-day"), seeded.today, `after ${move.join(", ")}`);
      }

      await useLanguage(page, session, "ar");
      await openSchedulePage(page);
      await page.locator(".cal-view-tabs [role=tab]").nth(2).click();
      const anchor = await page.locator(".cal-date-number[tabindex='0']").getAttribute("data-grid-day");
      await page.locator(".cal-date-number[tabindex='0']").focus();
      await page.keyboard.press("ArrowRight");
      assert.equal(await page.evaluate(() => document.activeElement.dataset.gridDay), addDays(anchor, -1));
      await shoot(page, screenshotDir, "calendar-month-rtl");

      for (const language of FORMAT_LANGUAGES) {
        if (language !== "ar") await useLanguage(page, session, language);
        await openSchedulePage(page);
        const heading = await page.locator(".cal-period-heading h2").textContent();
        const year = await page.evaluate(
          ([locale, value]) => new Intl.NumberFormat(locale, { useGrouping: false }).format(value),
          [language === "zh" ? "zh-CN" : language, Number(seeded.today.slice(0, 4))],
        );
        assert.ok(heading.includes(year), `${language}: "${heading}" shows this week's Gregorian year ${year}`);
      }
      await shoot(page, screenshotDir, "calendar-week-ja");
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
      await rm(saveFolder, { recursive: true, force: true });
    }
  });
}
