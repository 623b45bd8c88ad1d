// Records that another tool stored with amounts the program never writes, on
// the real test host: two work orders whose material line holds the quantity
// 1.5 thousandths or the unit price "250000" as text, and a request whose
// service charge is -1. Each opens in every look with that value empty; the
// quotation PDF and the conversion are refused; a save asks for the amount in
// the editor's own words and takes the focus to its field; once given, the
// save is stored. Every save checks the whole workspace, so each record is
// mended while it is the only one of its kind in the store.
import assert from "node:assert/strict";
import { goToPage } from "../directory/views.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const QUANTITY_ASKED = "Product 1 quantity must be a valid non-negative number.";
const PRICE_ASKED = "Product 1 unit price must be a valid non-negative number.";
const CHARGE_ASKED = "Service charge must be a valid non-negative number.";

// What another tool writes into each record, and what the program had stored there.
const ODD = {
  "WO-0001": { list: "orders", odd: (order) => (order.materialLines[0].quantityMillis = 1.5), stored: (order) => (order.materialLines[0].quantityMillis = 2000) },
  "WO-0002": { list: "orders", odd: (order) => (order.materialLines[0].unitPriceCents = "250000"), stored: (order) => (order.materialLines[0].unitPriceCents = 250000) },
  "REQ-0003": { list: "requests", odd: (request) => (request.serviceChargeCents = -1), stored: (request) => (request.serviceChargeCents = 225000) },
};

/** Another tool writes the odd amounts of the `numbers` records into the store, and the program's own into the others; the page then reads the store again. */
async function storeOdd(page, session, numbers) {
  const { state } = await session.host.workspace();
  for (const [number, { list, odd, stored }] of Object.entries(ODD)) {
    const record = state[list].find((candidate) => candidate.number === number);
    (numbers.includes(number) ? odd : stored)(record);
  }
  await session.host.api("db/commit-state", { state });
  await page.reload();
  await page.locator(".app-shell").waitFor();
}

const stored = async (session, list, number) => (await session.host.workspace()).state[list].find((record) => record.number === number);

async function openOrder(page, number) {
  await goToPage(page, "work", 0);
  await page.getByRole("button", { name: `Open work order ${number}` }).click();
  const dialog = page.getByRole("dialog", { name: `Work order · ${number}` });
  await dialog.waitFor();
  return dialog;
}

async function openRequest(page, number, quotation) {
  await goToPage(page, "work", 1);
  await page.getByRole("button", { name: `Open request ${number}` }).click();
  const dialog = page.getByRole("dialog", { name: `Quotation · ${quotation}` });
  await dialog.waitFor();
  return dialog;
}

/** The value beside a label of a details list. */
const valueOf = (dialog, label) => dialog.locator("dt", { hasText: new RegExp(`^${label}$`) }).first().locator("xpath=following-sibling::dd[1]");

/** The Products card of the editor; a narrow window shows one card at a time, through its switch. */
async function productsCard(dialog) {
  await dialog.getByRole("tab", { name: "Resources & Team" }).click();
  const switchButton = dialog.getByRole("group", { name: "Resource cards" }).getByRole("button", { name: "Products", exact: true });
  if (await switchButton.isVisible()) await switchButton.click();
  await dialog.getByLabel("Quantity").scrollIntoViewIfNeeded();
}

async function closeAll(page) {
  while ((await page.getByRole("dialog").count()) > 0) await page.keyboard.press("Escape");
}

async function focusIsOnAControl(page) {
  const tag = await page.evaluate(() => document.activeElement?.tagName ?? "");
  assert.notEqual(tag, "BODY", "the focus stays on a control");
}

/** A work order's stored line mended in its editor: the save asks for the amount, then takes it. */
async function mendOrder(page, session, number, field, asked, typed, expected) {
  const before = await stored(session, "orders", number);
  const dialog = await openOrder(page, number);
  assert.equal(await dialog.getByRole("alert").textContent(), asked);
  await dialog.getByRole("button", { name: "Edit Work Order" }).click();
  await dialog.getByRole("button", { name: "Save Work Order" }).click();
  await dialog.getByRole("alert").filter({ hasText: asked }).waitFor();
  assert.equal(await dialog.getByRole("tab", { name: "Resources & Team" }).getAttribute("aria-selected"), "true");
  assert.equal(await dialog.getByRole("group", { name: "Resource cards", includeHidden: true }).getByRole("button", { name: "Products", exact: true, includeHidden: true }).getAttribute("aria-pressed"), "true");
  await focusIsOnAControl(page);
  const input = dialog.getByLabel(field);
  assert.equal(await input.inputValue(), "");
  assert.deepEqual(await stored(session, "orders", number), before);
  await input.fill(typed);
  await dialog.getByRole("button", { name: "Save Work Order" }).click();
  await dialog.waitFor({ state: "detached" });
  const [line] = (await stored(session, "orders", number)).materialLines;
  assert.deepEqual([line.quantityMillis, line.unitPriceCents, line.lineTotalCents], expected);
}

export function register(test) {
  test("work orders and requests holding stored amounts that are not amounts open with them empty, ask for them on save, and take them against the real host", async ({ browser, urls, screenshotDir }) => {
    const { oddAmountsWorkspace } = await importTypeScript("e2e/tests/workorders/oddAmountsSeed.ts");
    const session = await startSignedInHost({ seed: () => oddAmountsWorkspace() });
    let opened = null;
    try {
      opened = await openWorkspace(browser, urls, session);
      const { page } = opened;
      const shot = await lookShooter(page, screenshotDir, "oddamounts");
      await storeOdd(page, session, Object.keys(ODD));

      for (const look of LOOKS) {
        await showLook(page, session, look);
        let dialog = await openOrder(page, "WO-0001");
        assert.equal(await valueOf(dialog, "Products used").textContent(), "Refrigerant ·  × LKR 2,500.00");
        assert.equal(await valueOf(dialog, "Grand total").count(), 0);
        await shot("order-summary", look);
        await dialog.getByRole("button", { name: "Edit Work Order" }).click();
        await productsCard(dialog);
        assert.equal(await dialog.getByLabel("Quantity").inputValue(), "");
        await shot("order-products", look);
        await closeAll(page);

        dialog = await openRequest(page, "REQ-0003", "QTN-0003");
        assert.equal(await valueOf(dialog, "Service charge").textContent(), "");
        await shot("request-details", look);
        await dialog.getByRole("button", { name: "Edit request" }).click();
        const editor = page.getByRole("dialog", { name: "Edit service request" });
        await editor.getByRole("tab", { name: "Quotation" }).click();
        assert.equal(await editor.getByLabel("Service charge (LKR)").inputValue(), "");
        await editor.getByRole("status").filter({ hasText: CHARGE_ASKED }).waitFor();
        await shot("request-quotation", look);
        await closeAll(page);
      }
      await showLook(page, session, LOOKS[0]);

      await storeOdd(page, session, ["WO-0001"]);
      await mendOrder(page, session, "WO-0001", "Quantity", QUANTITY_ASKED, "2", [2000, 250000, 500000]);
      await storeOdd(page, session, ["WO-0002"]);
      await mendOrder(page, session, "WO-0002", /^Selling Price/, PRICE_ASKED, "2500", [2000, 250000, 500000]);

      // The request: neither its PDF nor its work order is made from the charge; its editor asks for one.
      await storeOdd(page, session, ["REQ-0003"]);
      let dialog = await openRequest(page, "REQ-0003", "QTN-0003");
      const calls = session.host.calls.length;
      await dialog.getByRole("button", { name: "Download Quotation PDF" }).click();
      await dialog.getByRole("alert").filter({ hasText: CHARGE_ASKED }).waitFor();
      await dialog.getByRole("button", { name: "Continue to Work Order" }).click();
      await dialog.locator("p[role=alert]").filter({ hasText: CHARGE_ASKED }).waitFor();
      assert.ok(!session.host.calls.slice(calls).some((call) => call.cmd === "generate_pdf"), "no PDF is made");
      assert.equal((await session.host.workspace()).state.orders.length, 2);
      await dialog.getByRole("button", { name: "Edit request" }).click();
      const editor = page.getByRole("dialog", { name: "Edit service request" });
      await editor.getByRole("button", { name: "Update Quotation" }).click();
      await editor.getByRole("alert").filter({ hasText: CHARGE_ASKED }).waitFor();
      assert.equal(await editor.getByRole("tab", { name: "Quotation" }).getAttribute("aria-selected"), "true");
      assert.equal(await page.evaluate(() => document.activeElement?.id), "request-charge");
      assert.equal((await stored(session, "requests", "REQ-0003")).serviceChargeCents, -1);
      await editor.getByLabel("Service charge (LKR)").fill("2250");
      await editor.getByRole("button", { name: "Update Quotation" }).click();
      dialog = page.getByRole("dialog", { name: "Quotation · QTN-0003" });
      await dialog.getByRole("status").filter({ hasText: "QTN-0003 · Quotation Created" }).waitFor();
      const request = await stored(session, "requests", "REQ-0003");
      assert.deepEqual([request.serviceChargeCents, request.durationHundredths, request.grandTotalCents], [225000, 4500, 725000]);
      assert.equal(await valueOf(dialog, "Service charge").textContent(), "LKR 2,250.00");
      assert.equal(await page.getByText("Try again").count(), 0);
      assert.deepEqual(opened.problems(), []);
    } finally {
      await opened?.page.close();
      await session.close();
    }
  });
}
