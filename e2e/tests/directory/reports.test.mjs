// The category reports against the real test host: an invoice dated by its
// Colombo business day, a search over values, a CSV saved through the native
// save command and read back by Python's csv module, a refused export shown on
// the screen, and a printed report, made only for the print, whose header row
// repeats on every page.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openWorkspace } from "../fixtures/signedInHost.mjs";
import { goToPage, shooter, shootViews, startWithSaveFolder, WIDE } from "./views.mjs";

const READ_CSV = "import csv, json, sys\nwith open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n    print(json.dumps(list(csv.reader(f))))";

async function showCategory(page, category) {
  await goToPage(page, "reports");
  await page.getByLabel("Report Category").selectOption(category);
}

async function rowTexts(page, category) {
  const table = page.getByRole("table", { name: `${category} Report` });
  return table.locator("tbody tr").evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.innerText.trim())));
}

async function exportInvoicedSales(page, folder) {
  await showCategory(page, "Invoiced Sales");
  // Invoiced at 02:00 on 1 May in Colombo, 30 April in UTC.
  assert.deepEqual(await rowTexts(page, "Invoiced Sales"), [["INV-0005", "Nimal Perera", "2026-05-01", "LKR 8,250.00"]]);
  await page.getByLabel("Search Report").fill("client");
  assert.equal(await page.locator(".report-count").textContent(), "0 Matching Records");
  assert.ok(await page.getByRole("button", { name: "Generate CSV Report" }).isDisabled());
  await page.getByRole("button", { name: "Clear Filters" }).click();

  await page.getByRole("button", { name: "Generate CSV Report" }).click();
  await page.getByRole("status").filter({ hasText: "Generated" }).waitFor();
  const file = join(folder, `QUORIN-invoiced-sales-${new Date().toISOString().slice(0, 10)}.csv`);
  const bytes = await readFile(file);
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  assert.ok(bytes.includes("\r\n") && !bytes.toString("utf8").endsWith("\n"));
  const script = join(folder, "read_csv.py");
  await writeFile(script, READ_CSV);
  const table = JSON.parse(execFileSync("python3", [script, file], { encoding: "utf8" }));
  assert.deepEqual(table, [
    ["Invoice ID", "Work Order ID", "Client", "Date", "Service Charge", "Products Total", "Invoice Total"],
    ["INV-0005", "WO-0005", "Nimal Perera", "2026-05-01", "LKR 4,500.00", "LKR 3,750.00", "LKR 8,250.00"],
  ]);
}

async function refusedExport(page, folder) {
  const generated = await page.getByRole("status").filter({ hasText: "Generated" }).textContent();
  // Without the folder the dialog answers a path without the .csv extension.
  await rm(folder, { recursive: true, force: true });
  await page.getByRole("button", { name: "Generate CSV Report" }).click();
  const alert = page.locator(".category-report [role=alert]");
  await alert.waitFor();
  assert.equal(await alert.textContent(), "Choose A Matching File Extension");
  assert.equal(await page.getByRole("status").filter({ hasText: "Generated" }).textContent(), generated);
}

async function detailsOpenTheWorkOrder(page) {
  await page.getByRole("button", { name: "INV-0005" }).click();
  const card = page.getByRole("dialog", { name: "Invoiced Sales Details" });
  assert.match(await card.textContent(), /Invoice TotalLKR 8,250.00/);
  await card.getByRole("button", { name: "Open Work Order" }).click();
  await page.getByRole("dialog", { name: "Work order · WO-0005" }).waitFor();
  assert.equal(await card.count(), 0);
  await page.keyboard.press("Escape");
}

async function printWorkOrders(page, shot, folder) {
  await showCategory(page, "Work Orders");
  await page.getByLabel("Search Report").fill('"indoor"');
  assert.deepEqual((await rowTexts(page, "Work Orders")).map((cells) => cells[0]), ["WO-0005"]);
  await page.getByRole("button", { name: "Clear Filters" }).click();

  // Print Report builds the printed table for the print call and takes it away after.
  await page.evaluate(() => {
    window.print = () => {
      const table = document.querySelector(".category-report-print");
      window.printed = { title: table?.querySelector("h2")?.textContent, rows: table?.querySelectorAll("tbody tr").length };
    };
  });
  await page.getByRole("button", { name: "Print Report" }).click();
  await page.waitForFunction(() => window.printed !== undefined);
  const count = Number((await page.locator(".report-count").textContent()).split(" ")[0]);
  assert.deepEqual(await page.evaluate(() => window.printed), { title: "My service business · Work Orders", rows: count });
  await page.locator(".category-report-print").waitFor({ state: "detached" });

  // A print the browser starts itself gets the table from its beforeprint event.
  await page.emulateMedia({ media: "print" });
  await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  await shot("report-work-orders-print");
  const pdf = join(folder, "work-orders.pdf");
  await page.pdf({ path: pdf, format: "A4" });
  await page.evaluate(() => window.dispatchEvent(new Event("afterprint")));
  await page.emulateMedia({ media: "screen" });
  const pages = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" }).split("\f").filter((text) => text.trim());
  assert.ok(pages.length >= 2, `printed on ${pages.length} page(s)`);
  for (const text of pages) assert.match(text, /Record ID\s+Client\s+Date\s+Status/);
  execFileSync("pdftoppm", ["-png", "-r", "60", "-f", "2", "-l", "2", "-singlefile", pdf, join(shot.folder, "report-work-orders-print-page-2")]);
  assert.match(pages[0], /My service business · Work Orders/);
  assert.doesNotMatch(pages.join(""), /Generate CSV Report|Main Navigation/);
}

export function register(test) {
  test("category reports: business dates, search over values, CSV through the save command, a refused export and print", async ({ browser, urls, screenshotDir }) => {
    const folder = await mkdtemp(join(tmpdir(), "quorin-report-export-"));
    const scratch = await mkdtemp(join(tmpdir(), "quorin-report-print-"));
    const session = await startWithSaveFolder(folder);
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize(WIDE);
      const shot = await shooter(page, screenshotDir);

      await exportInvoicedSales(page, folder);
      await refusedExport(page, folder);
      await detailsOpenTheWorkOrder(page);
      await printWorkOrders(page, shot, scratch);
      await shootViews(page, session, shot, "report-invoiced-sales", () => showCategory(page, "Invoiced Sales"));
      await showCategory(page, "Attendance");
      await shootViews(page, session, shot, "report-attendance", () => showCategory(page, "Attendance"));
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
      await rm(folder, { recursive: true, force: true });
      await rm(scratch, { recursive: true, force: true });
    }
  });
}
