// The request and work-order directory against the real test host: columns,
// paging, search and status filters over the seeded records, every column in
// view in a narrow window, and the filters the overview's figures pass.
import assert from "node:assert/strict";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { ORDER_COUNT, seedDirectory } from "./directorySeed.mjs";
import { goToPage, NARROW, shooter, shootViews, WIDE } from "./views.mjs";

async function bodyTexts(table) {
  return table.locator("tbody tr").evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.innerText.trim())));
}

async function checkOrders(page) {
  const table = page.getByRole("table", { name: "Work Orders Table" });
  const headers = await table.locator("th").allInnerTexts();
  assert.deepEqual(headers.map((text) => text.trim().toUpperCase()), ["WORK ORDER ID", "CLIENT", "SERVICE", "VISIT DATE", "STATUS", "ACTION"]);
  assert.equal((await bodyTexts(table)).length, 10);
  assert.match(await page.locator(".pagination > span").textContent(), new RegExp(`^1–10 of ${ORDER_COUNT}$`));
  await page.getByRole("button", { name: "Next" }).click();
  assert.deepEqual((await bodyTexts(table)).map((cells) => cells[0]).slice(0, 1), ["WO-0011"]);
  assert.match(await page.locator(".pagination > span").textContent(), new RegExp(`^11–20 of ${ORDER_COUNT}$`));

  await page.getByLabel("Search Work Orders").fill("  wo-0012 ");
  assert.deepEqual((await bodyTexts(table)).map((cells) => cells[0]), ["WO-0012"]);
  await page.getByRole("button", { name: "Clear Filters" }).click();
  await page.getByLabel("Work Status").selectOption("Completed");
  const completed = await bodyTexts(table);
  assert.ok(completed.length >= 2 && completed.every((cells) => cells[4] === "Completed"), JSON.stringify(completed));
  await page.getByRole("button", { name: "Clear Filters" }).click();
}

async function checkRequests(page) {
  const table = page.getByRole("table", { name: "Requests Table" });
  const rows = await bodyTexts(table);
  assert.deepEqual(
    rows.map((cells) => [cells[0], cells[1], cells.at(-2), cells.at(-1)]),
    [
      ["REQ-0001", "Nimal Perera", "Awaiting Dispatch", "Edit Request"],
      ["REQ-0002", "Sunethra Fernando", "Work Order Created", "Open Work Order"],
    ],
  );
  // No request asked for a date: the column is left out.
  assert.equal(await table.getByRole("columnheader", { name: "Requested Date" }).count(), 0);
  await page.getByLabel("Search Requests").fill("2223344");
  assert.deepEqual((await bodyTexts(table)).map((cells) => cells[0]), ["REQ-0002"]);
  await page.getByLabel("Work Status").selectOption("Awaiting Dispatch");
  assert.equal((await bodyTexts(table)).length, 0);
  assert.equal(await page.locator(".directory-empty").textContent(), "No matching records.");
  await page.getByRole("button", { name: "Clear Filters" }).click();
}

/** The overview's figures lead to the directory already filtered. */
async function overviewFilters(page) {
  await goToPage(page, "overview");
  await page.getByRole("button", { name: /Reports to prepare/ }).click();
  const orders = page.getByRole("table", { name: "Work Orders Table" });
  const shown = await bodyTexts(orders);
  assert.ok(shown.length > 0 && shown.every((cells) => cells[4] === "Completed"), JSON.stringify(shown));
  assert.ok(!shown.some((cells) => cells[0] === "WO-0005"), "a reported order is not waiting for its report");
  await page.getByRole("button", { name: "Remove the filter Reports to prepare" }).click();
  assert.match(await page.locator(".pagination > span").textContent(), new RegExp(`of ${ORDER_COUNT}$`));

  await goToPage(page, "overview");
  await page.getByRole("button", { name: /Unassigned requests/ }).click();
  assert.equal(await page.getByLabel("Work Status").inputValue(), "Awaiting Dispatch");
  assert.deepEqual((await bodyTexts(page.getByRole("table", { name: "Requests Table" }))).map((cells) => cells[0]), ["REQ-0001"]);
}

export function register(test) {
  test("directory: requests and work orders on the test host, searched, filtered, paged and opened from the overview's figures", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed: seedDirectory });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize(WIDE);
      const shot = await shooter(page, screenshotDir);

      await goToPage(page, "work", 0);
      await checkOrders(page);
      await shootViews(page, session, shot, "orders", () => goToPage(page, "work", 0));

      await goToPage(page, "work", 1);
      await checkRequests(page);
      await shootViews(page, session, shot, "requests", () => goToPage(page, "work", 1));
      await page.setViewportSize(NARROW);
      for (const tab of [0, 1]) {
        await goToPage(page, "work", tab);
        const [wide, room] = await page.locator(".table-scroll").evaluate((scroller) => [scroller.scrollWidth, scroller.clientWidth]);
        assert.ok(wide <= room, `every column, "Action" too, is in view at ${NARROW.width} px (${wide} > ${room})`);
      }
      await page.setViewportSize(WIDE);
      await overviewFilters(page);
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
