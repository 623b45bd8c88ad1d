// Request details, conversion and the pass scan against the real test host:
// the saved quotation and its PDF (checked with qpdf and pdftotext), a legacy
// request converted by a double click into exactly one work order (read back
// from the store), a refusal for stock brought into view above the pinned
// buttons at the foot of a long dialog, and a client found by a pass code typed
// with spaces.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { waitDrawnAtCentre } from "../fixtures/layoutChecks.mjs";
import { openWorkspace } from "../fixtures/signedInHost.mjs";
import { ORDER_COUNT, PASS_CODE } from "./directorySeed.mjs";
import { closeDialog, goToPage, NARROW, shooter, shootViews, startWithSaveFolder, WIDE } from "./views.mjs";

// A stored request's dialog opens once the page has asked whether another window stored since: it is waited for.
async function openRequest(page, number) {
  await goToPage(page, "work", 1);
  await page.getByRole("button", { name: `Open request ${number}` }).click();
  await page.getByRole("dialog").waitFor();
}

async function pricedQuotation(page, folder) {
  await openRequest(page, "REQ-0002");
  const dialog = page.getByRole("dialog", { name: "Quotation · QTN-0002" });
  const text = await dialog.innerText();
  for (const expected of ["Sunethra Fernando", "7 Park St, Colombo, 00300", "Work Order Created", "Base: 60 minutes · LKR 4,500.00", "LKR 75 / minute", "90 minutes", "0.125", "LKR 7,062.50"]) {
    assert.ok(text.includes(expected), `the details show ${expected}`);
  }
  assert.equal(await dialog.getByRole("button", { name: "Continue to Work Order" }).count(), 0);
  await dialog.getByRole("button", { name: "Download Quotation PDF" }).click();
  await dialog.getByRole("status").filter({ hasText: "PDF saved" }).waitFor();
  const pdf = join(folder, "QTN-0002.pdf");
  execFileSync("qpdf", ["--check", pdf]);
  assert.match(execFileSync("pdftotext", [pdf, "-"], { encoding: "utf8" }), /QTN-0002/);
  await closeDialog(page);
}

async function convertLegacy(page, session) {
  await openRequest(page, "REQ-0001");
  const dialog = page.getByRole("dialog", { name: "Quotation · QTN-0001" });
  assert.match(await dialog.innerText(), /This legacy request has no saved rate or product quotation/);
  assert.equal(await dialog.getByRole("button", { name: "Download Quotation PDF" }).count(), 0);
  await dialog.getByRole("button", { name: "Continue to Work Order" }).dblclick();
  await dialog.waitFor({ state: "detached" });

  const { state } = await session.host.workspace();
  const made = state.orders.filter((order) => order.requestId === "req-legacy");
  assert.equal(made.length, 1);
  await page.getByRole("dialog", { name: `Work order · ${made[0].number}` }).waitFor();
  assert.equal(state.orders.length, ORDER_COUNT + 1);
  assert.equal(state.requests.find((request) => request.id === "req-legacy").orderId, made[0].id);
  assert.equal(made[0].status, "Unscheduled");
  await closeDialog(page);
  const row = page.getByRole("table", { name: "Requests Table" }).locator("tr", { hasText: "REQ-0001" });
  assert.match(await row.innerText(), /Work Order Created/);
}

async function scanPass(page, shot) {
  await closeDialog(page);
  await page.keyboard.press("Control+Alt+q");
  const dialog = page.getByRole("dialog", { name: "Scan a client pass" });
  const input = dialog.getByLabel("Scan QR / barcode, then press Enter");
  await input.fill("QUORIN-00000000");
  await input.press("Enter");
  assert.equal(await dialog.getByRole("alert").textContent(), "Client pass not found in this workspace");
  assert.equal(await input.inputValue(), "QUORIN-00000000");
  await shot("scan-refused", { fullPage: false });
  await input.fill(`  ${PASS_CODE}  `);
  await input.press("Enter");
  await dialog.waitFor({ state: "detached" });
  await page.getByRole("dialog").waitFor();
  await closeDialog(page);
}

/**
 * A conversion refused for stock, pressed at the foot of a long dialog: the
 * message comes into view above the dialog's pinned button row, in a wide
 * window and a narrow one.
 */
async function refusalInView(page, session) {
  const { state } = await session.host.workspace();
  const priced = state.requests.find((request) => request.id === "req-priced");
  const line = { ...priced.productLines[0], quantityMillis: 9000, lineTotalCents: 2_250_000 };
  state.requests.push({
    ...priced, id: "req-short", number: "REQ-0003", orderId: "", quotation: { ...priced.quotation, number: "QTN-0003" },
    issue: Array.from({ length: 12 }, (_, index) => `Unit ${index + 1} drips water`).join("\n"),
    productLines: [line], productsSubtotalCents: 2_250_000, grandTotalCents: 2_925_000,
  });
  await session.host.api("db/commit-state", { state });
  await page.reload();
  for (const viewport of [{ width: 1440, height: 900 }, NARROW]) {
    await page.setViewportSize(viewport);
    await openRequest(page, "REQ-0003");
    const dialog = page.getByRole("dialog", { name: "Quotation · QTN-0003" });
    await dialog.getByRole("button", { name: "Continue to Work Order" }).click();
    const alert = dialog.getByRole("alert");
    assert.equal(await alert.textContent(), "Insufficient Stock For Refrigerant.");
    await waitDrawnAtCentre(page, alert, `the refusal at ${viewport.width}×${viewport.height}`);
    await closeDialog(page);
  }
}

export function register(test) {
  test("request details: quotation PDF, a legacy request converted once by a double click, and the pass scan on the test host", async ({ browser, urls, screenshotDir }) => {
    const folder = await mkdtemp(join(tmpdir(), "quorin-details-save-"));
    const session = await startWithSaveFolder(folder);
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize(WIDE);
      const shot = await shooter(page, screenshotDir);

      await pricedQuotation(page, folder);
      const dialogShot = (name) => shot(name, { fullPage: false });
      await shootViews(page, session, dialogShot, "details-priced", () => openRequest(page, "REQ-0002"), () => closeDialog(page));
      await closeDialog(page);
      await convertLegacy(page, session);
      await refusalInView(page, session);
      await scanPass(page, shot);
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
      await rm(folder, { recursive: true, force: true });
    }
  });
}
