// A quotation and an invoice holding stored numbers that another tool wrote
// and that are not of their kind, against the real backend: the billing pages
// refuse their PDFs before asking for them, in the words the program refuses
// them with, and the invoice card shows no charge line without a figure.
import assert from "node:assert/strict";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const INVOICE_REFUSED = "Equipment Charge Of INV-0001 Is Not A Valid Amount. Open The Work Order And Save It To Correct It.";
const QUOTATION_REFUSED = "Revision Of QTN-0002 Is Not A Valid Number. Open The Request And Save It To Correct It.";

const generateCalls = (host) => host.calls.filter((call) => call.cmd === "generate_pdf").length;

// The billing pages by their place, whatever the language of their labels.
async function goToBilling(page, section) {
  await page.locator('nav[aria-label="Main Navigation"] button[data-guide="billing"]').click();
  if (section === "invoices") await page.locator("nav.module-tabs button").nth(1).click();
  await page.locator(`table[aria-label="${section === "invoices" ? "Invoice" : "Quotation"} Documents"]`).waitFor();
}

/** What the program answers when asked for the document itself. */
async function programRefusal(host, docType, param) {
  const answer = await host.invoke("generate_pdf", { docType, param });
  assert.equal(answer.ok, false, `the program printed the ${docType}`);
  return answer.error;
}

export function register(test) {
  test("billing: a quotation and an invoice holding numbers not of their kind are refused on the page in the program's words, and the invoice card shows no empty charge, against the real host", async ({ browser, urls, screenshotDir }) => {
    const { billingWorkspace } = await importTypeScript("e2e/tests/billing/billingSeed.ts");
    const session = await startSignedInHost({ seed: () => billingWorkspace() });
    let opened = null;
    try {
      opened = await openWorkspace(browser, urls, session);
      const { page } = opened;
      const shot = await lookShooter(page, screenshotDir, "billing");

      // Another tool writes a text where the invoice keeps its equipment charge, and a fraction for the quotation's revision.
      const { state } = await session.host.workspace();
      const order = state.orders.find((candidate) => candidate.invoice?.number === "INV-0001");
      order.invoice.equipmentChargeCents = "1500";
      const request = state.requests.find((candidate) => candidate.quotation?.number === "QTN-0002");
      request.quotation.revision = 1.5;
      await session.host.api("db/commit-state", { state });
      const calls = generateCalls(session.host);

      for (const look of LOOKS) {
        await showLook(page, session, look);
        await goToBilling(page, "invoices");
        await page.locator('table[aria-label="Invoice Documents"]').getByRole("button", { name: "INV-0001" }).click();
        const card = page.getByRole("dialog", { name: "Invoice Details" });
        await card.getByText("Grand Total").waitFor();
        assert.equal(await card.getByText("Equipment Charge").count(), 0);
        await card.locator(".pdf-download button").click();
        await card.getByRole("alert").filter({ hasText: INVOICE_REFUSED }).waitFor();
        assert.equal(await page.evaluate(() => document.activeElement?.closest(".pdf-download") !== null), true, "the focus stays on the download");
        await shot("odd-invoice", look);
        await card.getByRole("button", { name: "Close", exact: true }).click();

        await goToBilling(page, "quotations");
        await page.getByLabel("Search Billing").fill("qtn-0002");
        const row = page.locator('table[aria-label="Quotation Documents"] tbody tr').first();
        await row.locator(".pdf-download button").click();
        await row.getByRole("alert").filter({ hasText: QUOTATION_REFUSED }).waitFor();
        await shot("odd-quotation", look);
      }

      assert.equal(generateCalls(session.host), calls, "the page asks the program for neither document");
      assert.equal(await programRefusal(session.host, "invoice", order.id), INVOICE_REFUSED);
      assert.equal(await programRefusal(session.host, "quotation", request.id), QUOTATION_REFUSED);
      assert.deepEqual(opened.problems(), []);
    } finally {
      await opened?.page.close();
      await session.close();
    }
  });
}
