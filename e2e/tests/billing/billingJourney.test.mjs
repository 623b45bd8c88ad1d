// The billing pages against the real backend: quotation and invoice lists with
// search and paging, PDFs saved through the real generate and save commands
// (the save dialog scripted per call), "Generate Invoice" and the invoice
// details card, with screenshots in light, dark and right-to-left.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const WIDE = { width: 1440, height: 960 };
const NARROW = { width: 900, height: 650 };

/** The text of a PDF once qpdf accepts its structure. */
function checkedPdfText(file) {
  execFileSync("qpdf", ["--check", file], { stdio: "pipe" });
  return execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8" });
}

/** A backend whose save dialogs answer from `answers` in turn (a path, or null for cancelled). */
function scriptedDialogs(host, answers) {
  return {
    invoke(cmd, args) {
      return host.invoke(cmd, args, cmd === "save_quotation_pdf" ? answers.shift() : undefined);
    },
  };
}

const generateCalls = (host) => host.calls.filter((call) => call.cmd === "generate_pdf").length;

const ENGLISH = { Billing: "Billing", Invoices: "Invoices" };
// The navigation's labels in Arabic, as the interface translates them.
const ARABIC = { Billing: "الفوترة", Invoices: "الفواتير" };

async function goToBilling(page, section, labels = ENGLISH) {
  await page.getByRole("navigation", { name: "Main Navigation" }).getByRole("button", { name: labels.Billing }).click();
  if (section === "Invoices") {
    await page.getByRole("navigation", { name: "Billing Sections" }).getByRole("button", { name: labels.Invoices }).click();
  }
  await page.getByRole("heading", { level: 1, name: section }).waitFor();
}

async function useTheme(page, theme) {
  await page.getByRole("group", { name: "Appearance" }).getByRole("button", { name: theme }).click();
}

export function register(test) {
  test("billing: quotation and invoice PDFs, Generate Invoice and the details card against the real host", async ({ browser, urls, screenshotDir }) => {
    const { billingWorkspace } = await importTypeScript("e2e/tests/billing/billingSeed.ts");
    const session = await startSignedInHost({ seed: () => billingWorkspace() });
    const files = await mkdtemp(join(tmpdir(), "quorin-billing-files-"));
    const shots = join(screenshotDir, "billing");
    await mkdir(shots, { recursive: true });
    const answers = [];
    let opened = null;
    try {
      opened = await openWorkspace(browser, urls, { host: scriptedDialogs(session.host, answers) });
      const { page } = opened;
      const shot = (name) => page.screenshot({ path: join(shots, `${name}.png`) });
      await page.setViewportSize(WIDE);

      await goToBilling(page, "Quotations");
      const quotations = page.getByRole("table", { name: "Quotation Documents" });
      assert.equal(await quotations.locator("tbody tr").count(), 10);
      assert.match(await page.locator(".refined-directory .pagination").textContent(), /1–10 of 14/);
      await page.getByLabel("Search Billing").fill("qtn-0002");
      assert.equal(await quotations.locator("tbody tr").count(), 1);
      const row = quotations.locator("tbody tr").first();
      const total = (await row.locator("td").nth(3).textContent()).trim();
      await shot("quotations-wide-light");

      // Cancelling the save dialog shows nothing and writes nothing.
      answers.push(null);
      await row.getByRole("button", { name: "Download PDF" }).click();
      await row.getByRole("button", { name: "Download PDF" }).waitFor();
      await page.waitForFunction(() => !document.querySelector(".pdf-download button[aria-busy=true]"));
      assert.equal(await row.locator("[role=status], [role=alert]").count(), 0);

      // A double click sends one generate call; the file is a real PDF of the quotation.
      const quotationFile = join(files, "QTN-0002.pdf");
      answers.push(quotationFile);
      const before = generateCalls(session.host);
      await row.getByRole("button", { name: "Download PDF" }).dblclick();
      await row.getByRole("status").filter({ hasText: "PDF saved" }).waitFor();
      assert.equal(generateCalls(session.host) - before, 1);
      const quotationText = checkedPdfText(quotationFile);
      assert.match(quotationText, /QTN-0002/);
      assert.ok(quotationText.includes(total.replace(/^[A-Z]+ /, "")), `the PDF holds the total ${total}`);

      await goToBilling(page, "Invoices");
      await page.getByLabel("Search Billing").fill("wo-0001");
      assert.deepEqual(await page.getByRole("table", { name: "Invoice Documents" }).locator("tbody tr td:first-child").allTextContents(), ["INV-0001"]);
      await page.getByRole("button", { name: "Clear Filters" }).click();
      await shot("invoices-wide-light");

      const ready = page.getByRole("table", { name: "Ready to Invoice" });
      await ready.getByRole("row", { name: /WO-0003/ }).getByRole("button", { name: "Generate Invoice" }).dblclick();
      const card = page.getByRole("dialog", { name: "Invoice Details" });
      await card.getByText("INV-0003").waitFor();
      const stored = (await session.host.workspace()).state.orders.filter((order) => order.invoice);
      assert.deepEqual(stored.map((order) => order.invoice.number).sort(), ["INV-0001", "INV-0002", "INV-0003"]);
      const invoiceFile = join(files, "INV-0003.pdf");
      answers.push(invoiceFile);
      await card.getByRole("button", { name: "Download Invoice PDF" }).click();
      await card.getByRole("status").filter({ hasText: "PDF saved" }).waitFor();
      assert.match(checkedPdfText(invoiceFile), /INV-0003/);
      await shot("invoice-details-wide-light");

      await card.getByRole("button", { name: "Close", exact: true }).click();
      assert.equal(await ready.count(), 0, "the invoiced work order left the ready list");
      await useTheme(page, "Dark");
      await shot("invoices-wide-dark");
      await page.getByRole("table", { name: "Invoice Documents" }).getByRole("button", { name: "INV-0003" }).click();
      await shot("invoice-details-wide-dark");
      await card.getByRole("button", { name: "Close", exact: true }).click();
      await page.setViewportSize(NARROW);
      await shot("invoices-narrow-dark");
      await goToBilling(page, "Quotations");
      await shot("quotations-narrow-dark");
      await useTheme(page, "Light");
      await shot("quotations-narrow-light");

      const { state } = await session.host.workspace();
      state.settings.language = "ar";
      await session.host.api("db/commit-state", { state });
      await page.reload();
      await page.locator(".app-shell").waitFor();
      assert.equal(await page.evaluate(() => document.documentElement.dir), "rtl");
      await goToBilling(page, "Invoices", ARABIC);
      await shot("invoices-narrow-rtl");
      await page.setViewportSize(WIDE);
      await page.getByRole("table", { name: "Invoice Documents" }).getByRole("button", { name: "INV-0003" }).click();
      await shot("invoice-details-wide-rtl");
      assert.deepEqual(opened.problems(), []);
    } finally {
      await opened?.page.close();
      await session.close();
      await rm(files, { recursive: true, force: true });
    }
  });
}
