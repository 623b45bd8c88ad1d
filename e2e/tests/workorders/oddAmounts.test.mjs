// Records that another tool stored with amounts the program never writes, on
// the real test host: two work orders whose material line holds the quantity
// 1.5 thousandths or the unit price "250000" as text, a request whose service
// charge is -1, a service whose fee is 1.5 cents, and an employee whose hourly
// cost and whose day's rate are "1500" as text. Each opens in every look with
// that value empty; the quotation PDF and the conversion are refused; a save
// asks for the amount in the editor's own words and takes the focus to its
// field; once given, the save is stored. All are stored at once: a save leaves
// the records it does not change as they were, so the owner mends them one at
// a time, and a save elsewhere is taken while some are still odd. A work order
// saved untouched keeps its odd line as stored; one saved with a note is
// refused, naming the line.
//
// The second journey: a product whose stock is the text "1000", a work order
// whose hold of it is the empty text and an employee whose hourly cost is past
// the limit. The stock reads as untracked in every look; taking more of it and
// clocking the employee in are refused, naming what to correct and where; the
// order saved unchanged moves no stock; once corrected, each goes through.
//
// The third: a completed work order whose agreed and supplied inverter lines
// hold the warranty months "12" as text. Adding a document, the one save a
// final order takes, stores the product's 12 months on both lines again,
// keeping the supply date and its expiry.
import assert from "node:assert/strict";
import { goToPage } from "../directory/views.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const QUANTITY_ASKED = "Product 1 quantity must be a valid non-negative number.";
const PRICE_ASKED = "Product 1 unit price must be a valid non-negative number.";
const CHARGE_ASKED = "Service charge must be a valid non-negative number.";
const CHARGE_REFUSED = (record) => `Service Charge Of ${record} Is Not A Valid Amount. Open The Request And Save It To Correct It.`;
const oddLineRefusal = (field, number, kind) => `Product 1 ${field} Of ${number} Is Not A Valid ${kind}. Open The Work Order And Save It To Correct It.`;

const kaviToday = (state) => state.attendance.find((entry) => entry.id === "kavi-today");

// What another tool writes into each record, and what the program had stored there.
const ODD = {
  "WO-0001": { list: "orders", odd: (order) => (order.materialLines[0].quantityMillis = 1.5), stored: (order) => (order.materialLines[0].quantityMillis = 2000) },
  "WO-0002": { list: "orders", odd: (order) => (order.materialLines[0].unitPriceCents = "250000"), stored: (order) => (order.materialLines[0].unitPriceCents = 250000) },
  "REQ-0003": { list: "requests", odd: (request) => (request.serviceChargeCents = -1), stored: (request) => (request.serviceChargeCents = 225000) },
  "SRV-0002": { list: "services", odd: (service) => (service.standardFeeCents = 1.5), stored: (service) => (service.standardFeeCents = null) },
  "EMP-0004": {
    list: "employees",
    odd: (employee, state) => (employee.hourlyLaborCostCents = kaviToday(state).rateCents = "1500"),
    stored: (employee, state) => (employee.hourlyLaborCostCents = kaviToday(state).rateCents = 150000),
  },
};

/** Another tool writes the odd amounts of the `numbers` records into the store, and the program's own into the others; the page then reads the store again. */
async function storeOdd(page, session, numbers) {
  const { state } = await session.host.workspace();
  for (const [number, { list, odd, stored }] of Object.entries(ODD)) {
    const record = state[list].find((candidate) => candidate.number === number);
    (numbers.includes(number) ? odd : stored)(record, state);
  }
  await session.host.api("db/commit-state", { state });
  await page.reload();
  await page.locator(".app-shell").waitFor();
}

const stored = async (session, list, number) => (await session.host.workspace()).state[list].find((record) => record.number === number);

/** The stored values another tool wrote, which a save elsewhere leaves as they are. */
async function oddValues(session) {
  const { state } = await session.host.workspace();
  const of = (list, number) => state[list].find((record) => record.number === number);
  return [
    of("orders", "WO-0002").materialLines[0].unitPriceCents,
    of("requests", "REQ-0003").serviceChargeCents,
    of("services", "SRV-0002").standardFeeCents,
    of("employees", "EMP-0004").hourlyLaborCostCents,
    kaviToday(state).rateCents,
  ];
}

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

async function openServiceEditor(page, number) {
  await page.locator('nav[aria-label="Main Navigation"] button[data-guide="services"]').click();
  await page.locator(".catalog-page").waitFor();
  const row = page.getByRole("button", { name: number, exact: true }).locator("xpath=ancestor::tr[1]");
  await row.getByRole("button", { name: "Edit" }).click();
  const editor = page.getByRole("dialog", { name: "Edit Service" });
  await editor.waitFor();
  return editor;
}

async function openEmployees(page) {
  await page.locator('nav[aria-label="Main Navigation"] button[data-guide="employees"]').click();
  await page.getByRole("table", { name: "Employees" }).waitFor();
}

async function openEmployeeEditor(page, number) {
  await openEmployees(page);
  const row = page.getByRole("button", { name: number, exact: true }).locator("xpath=ancestor::tr[1]");
  await row.getByRole("button", { name: "Edit" }).click();
  const editor = page.getByRole("dialog", { name: "Edit Employee" });
  await editor.getByRole("tab", { name: "Role & Credentials" }).click();
  return editor;
}

/** The cells of an employee's row in the month's totals. */
async function monthTotals(page, name) {
  await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button", { name: "HR & Attendance" }).click();
  const row = page.getByRole("table", { name: "Monthly Timesheet" }).locator("tbody tr").filter({ hasText: name });
  await row.scrollIntoViewIfNeeded();
  return row.locator("td").allTextContents();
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

/**
 * A work order's stored line mended in its editor. A save that leaves the odd
 * figure untouched and changes nothing is taken and keeps the line and the
 * stock it holds as stored (the order gains only the zone its city is in); one
 * that changes the order (a note) is refused naming the line's field and
 * opens its Products card; once the figure is typed, the save is stored.
 */
async function mendOrder(page, session, number, field, asked, refused, typed, expected) {
  const before = await stored(session, "orders", number);
  let dialog = await openOrder(page, number);
  assert.equal(await dialog.getByRole("alert").textContent(), asked);
  await dialog.getByRole("button", { name: "Edit Work Order" }).click();
  await dialog.getByRole("button", { name: "Save Work Order" }).click();
  await dialog.waitFor({ state: "detached" });
  const kept = await stored(session, "orders", number);
  assert.deepEqual([kept.materialLines, kept.stockAllocations], [before.materialLines, before.stockAllocations]);

  dialog = await openOrder(page, number);
  await dialog.getByRole("button", { name: "Edit Work Order" }).click();
  await dialog.getByRole("tab", { name: "Work & Documents" }).click();
  await dialog.getByLabel("Additional notes").fill("Line checked on site.");
  await dialog.getByRole("button", { name: "Save Work Order" }).click();
  await dialog.getByRole("alert").filter({ hasText: refused }).waitFor();
  assert.equal(await dialog.getByRole("tab", { name: "Resources & Team" }).getAttribute("aria-selected"), "true");
  assert.equal(await dialog.getByRole("group", { name: "Resource cards", includeHidden: true }).getByRole("button", { name: "Products", exact: true, includeHidden: true }).getAttribute("aria-pressed"), "true");
  await focusIsOnAControl(page);
  const input = dialog.getByLabel(field);
  assert.equal(await input.inputValue(), "");
  assert.deepEqual(await stored(session, "orders", number), kept);
  await input.fill(typed);
  await dialog.getByRole("button", { name: "Save Work Order" }).click();
  await dialog.waitFor({ state: "detached" });
  const order = await stored(session, "orders", number);
  const [line] = order.materialLines;
  assert.deepEqual([line.quantityMillis, line.unitPriceCents, line.lineTotalCents, order.notes], [...expected, "Line checked on site."]);
}

/** The business renamed on the settings page: a save that changes none of the odd records. */
async function renameBusiness(page, session, name) {
  const odd = await oddValues(session);
  await page.locator('nav[aria-label="Main Navigation"] button[data-guide="settings"]').click();
  await page.getByLabel("Business name").fill(name);
  await page.getByRole("button", { name: "Save settings" }).click();
  await page.locator(".settings-save-state", { hasText: "Settings saved." }).waitFor();
  const { state } = await session.host.workspace();
  assert.equal(state.settings.name, name);
  assert.deepEqual(await oddValues(session), odd);
}

const STOCK_REFUSED = "Available Stock Of PRD-0001 Refrigerant Is Not A Valid Quantity. Open Update Stock And Save It To Correct It.";
const COST_REFUSED = "Hourly Labor Cost Of EMP-0004 Kavi Silva Is Not A Valid Amount. Open The Employee And Save It To Correct It.";

/**
 * Another tool writes the refrigerant's stock as the text "1000", WO-0002's
 * hold of it as the empty text and Kavi's hourly cost past the limit of an
 * amount, and takes away his day, so that he can clock in today; the page
 * then reads the store again.
 */
async function storeOddStockAndCost(page, session) {
  const { state } = await session.host.workspace();
  const refrigerant = state.products.find((product) => product.number === "PRD-0001");
  assert.equal(refrigerant.availableStockMillis, 1000);
  refrigerant.availableStockMillis = "1000";
  state.orders.find((order) => order.number === "WO-0002").stockAllocations[0].quantityMillis = "";
  state.employees.find((employee) => employee.number === "EMP-0004").hourlyLaborCostCents = 9_000_000_000_001;
  state.attendance = [];
  await session.host.api("db/commit-state", { state });
  await page.reload();
  await page.locator(".app-shell").waitFor();
}

const storedProduct = async (session) => (await session.host.workspace()).state.products.find((product) => product.number === "PRD-0001");

async function openStock(page) {
  await page.locator('nav[aria-label="Main Navigation"] button[data-guide="products"]').click();
  await page.locator(".catalog-page").waitFor();
  await page.getByRole("tab", { name: "Stock" }).click();
  return page.getByRole("table", { name: "Stock Directory" }).getByRole("row").filter({ hasText: "PRD-0001" });
}

async function openStockUpdate(page) {
  await (await openStock(page)).getByRole("button", { name: "Update Stock" }).click();
  const dialog = page.getByRole("dialog", { name: "Update Stock" });
  await dialog.waitFor();
  return dialog;
}

/** WO-0001's refrigerant line set to `quantity` kg in its editor and saved. */
async function saveOrderQuantity(page, quantity) {
  const dialog = await openOrder(page, "WO-0001");
  await dialog.getByRole("button", { name: "Edit Work Order" }).click();
  await productsCard(dialog);
  await dialog.getByLabel("Quantity").fill(quantity);
  await dialog.getByRole("button", { name: "Save Work Order" }).click();
  return dialog;
}

/** The Clock In button of an employee on today's attendance. */
async function clockIn(page, number) {
  await openEmployees(page);
  await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button", { name: "HR & Attendance" }).click();
  const row = page.getByRole("table", { name: "Daily Attendance" }).getByRole("row").filter({ hasText: number });
  await row.getByRole("button", { name: "Clock In" }).click();
}

const WARRANTY_KEYS = ["warranty", "warrantyStartDate", "warrantyExpiry"];
const warrantiesOf = (order) => [order.productLines[0], order.materialLines[0]].map((line) => Object.fromEntries(WARRANTY_KEYS.map((key) => [key, line[key]])));

/** Another tool writes the inverter's warranty months on WO-0003's agreed and supplied lines as the text "12"; the page then reads the store again. */
async function storeOddWarranty(page, session) {
  const { state } = await session.host.workspace();
  const order = state.orders.find((candidate) => candidate.number === "WO-0003");
  for (const line of [order.productLines[0], order.materialLines[0]]) line.warranty.months = "12";
  await session.host.api("db/commit-state", { state });
  await page.reload();
  await page.locator(".app-shell").waitFor();
}

/**
 * Runs a journey on the odd-amounts workspace (or another of its seeds) against the real host, after
 * `store` has written another tool's values into it; no page falls to the
 * recovery view and no console error is logged.
 */
async function onOddWorkspace({ browser, urls, screenshotDir }, store, journey, seed = "oddAmountsWorkspace") {
  const seeds = await importTypeScript("e2e/tests/workorders/oddAmountsSeed.ts");
  const session = await startSignedInHost({ seed: () => seeds[seed]() });
  let opened = null;
  try {
    opened = await openWorkspace(browser, urls, session);
    const { page } = opened;
    const shot = await lookShooter(page, screenshotDir, "oddamounts");
    await store(page, session);
    await journey(page, session, shot);
    assert.equal(await page.getByText("Try again").count(), 0);
    assert.deepEqual(opened.problems(), []);
  } finally {
    await opened?.page.close();
    await session.close();
  }
}

export function register(test) {
  test("work orders, a request, a service and an employee holding stored amounts that are not amounts open with them empty, ask for them on save, and are mended one at a time against the real host", (context) =>
    onOddWorkspace(context, (page, session) => storeOdd(page, session, Object.keys(ODD)), async (page, session, shot) => {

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

        const serviceEditor = await openServiceEditor(page, "SRV-0002");
        assert.equal(await serviceEditor.getByLabel("Standard Fee (Optional)").inputValue(), "");
        await shot("service-editor", look);
        await closeAll(page);

        await openEmployees(page);
        await page.getByRole("button", { name: "EMP-0004", exact: true }).click();
        const details = page.getByRole("dialog", { name: "Employee Details" });
        await details.waitFor();
        assert.equal(await details.getByText("Hourly Labor Cost").count(), 0);
        await shot("employee-details", look);
        await closeAll(page);
        const employeeEditor = await openEmployeeEditor(page, "EMP-0004");
        const cost = employeeEditor.getByLabel(/^Hourly Labor Cost/);
        assert.equal(await cost.inputValue(), "");
        await cost.scrollIntoViewIfNeeded();
        await shot("employee-editor", look);
        await closeAll(page);
        assert.deepEqual(await monthTotals(page, "Kavi Silva"), ["EMP-0004 · Kavi Silva", "8h 00m", "0h 00m", "8h 00m", ""]);
        await shot("employee-month", look);
      }
      await showLook(page, session, LOOKS[0]);

      // Every record odd at once: each is mended while the others still are, and a save elsewhere is taken.
      await mendOrder(page, session, "WO-0001", "Quantity", QUANTITY_ASKED, oddLineRefusal("Quantity", "WO-0001", "Quantity"), "2", [2000, 250000, 500000]);
      await renameBusiness(page, session, "Lanka Cool Services");
      await mendOrder(page, session, "WO-0002", /^Selling Price/, PRICE_ASKED, oddLineRefusal("Unit Price", "WO-0002", "Amount"), "2500", [2000, 250000, 500000]);

      // The request: neither its PDF nor its work order is made from the charge; its editor asks for one.
      let dialog = await openRequest(page, "REQ-0003", "QTN-0003");
      const calls = session.host.calls.length;
      await dialog.getByRole("button", { name: "Download Quotation PDF" }).click();
      await dialog.getByRole("alert").filter({ hasText: CHARGE_REFUSED("QTN-0003") }).waitFor();
      await dialog.getByRole("button", { name: "Continue to Work Order" }).click();
      await dialog.locator("p[role=alert]").filter({ hasText: CHARGE_REFUSED("REQ-0003") }).waitFor();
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
      await closeAll(page);

      // The service's fee and the employee's cost, each given in its editor.
      const serviceEditor = await openServiceEditor(page, "SRV-0002");
      await serviceEditor.getByLabel("Standard Fee (Optional)").fill("1500");
      await serviceEditor.getByRole("button", { name: "Save Service" }).click();
      await serviceEditor.waitFor({ state: "detached" });
      assert.equal((await stored(session, "services", "SRV-0002")).standardFeeCents, 150000);
      const employeeEditor = await openEmployeeEditor(page, "EMP-0004");
      await employeeEditor.getByLabel(/^Hourly Labor Cost/).fill("1500");
      await employeeEditor.getByRole("button", { name: "Save Changes ✓" }).click();
      await employeeEditor.waitFor({ state: "detached" });
      assert.equal((await stored(session, "employees", "EMP-0004")).hourlyLaborCostCents, 150000);
      // The day keeps the rate it was stored with, which prices nothing; no other screen holds it.
      assert.equal(kaviToday((await session.host.workspace()).state).rateCents, "1500");
      await renameBusiness(page, session, "Lanka Cool");
    }));

  test("a product whose stored stock, a work order whose stored hold of it and an employee whose stored cost are not amounts: stock is never moved from them, attendance never takes the cost, each refusal names what to correct, against the real host", (context) =>
    onOddWorkspace(context, storeOddStockAndCost, async (page, session, shot) => {
      const odd = (await session.host.workspace()).state;

      for (const look of LOOKS) {
        await showLook(page, session, look);
        const row = await openStock(page);
        assert.deepEqual(await row.locator("td").allTextContents(), ["PRD-0001", "Refrigerant", "", "", "Untracked", "Update Stock"]);
        await shot("stock-tab", look);
        const update = await openStockUpdate(page);
        assert.match(await update.textContent(), /Current Stock: Untracked/);
        assert.equal(await update.getByLabel("Available Stock", { exact: true }).inputValue(), "");
        await shot("stock-update", look);
        await update.getByRole("button", { name: "Cancel" }).click();

        const order = await saveOrderQuantity(page, "3");
        await order.getByRole("alert").filter({ hasText: STOCK_REFUSED }).waitFor();
        await focusIsOnAControl(page);
        await shot("order-stock-refused", look);
        await page.keyboard.press("Escape");
        await page.getByRole("dialog", { name: "Discard unsaved work order?" }).getByRole("button", { name: "Discard changes" }).click();
        await closeAll(page);

        await clockIn(page, "EMP-0004");
        await page.getByRole("alert").filter({ hasText: COST_REFUSED }).waitFor();
        await focusIsOnAControl(page);
        await shot("clock-in-refused", look);
      }
      await showLook(page, session, LOOKS[0]);
      const after = (await session.host.workspace()).state;
      assert.deepEqual([after.products, after.orders, after.attendance], [odd.products, odd.orders, odd.attendance], "a refusal stores nothing");

      // WO-0002 saved unchanged: its hold reads as its 2 kg line, so the stock is not touched, and the hold is stored as 2 kg again.
      let dialog = await openOrder(page, "WO-0002");
      await dialog.getByRole("button", { name: "Edit Work Order" }).click();
      await dialog.getByRole("button", { name: "Save Work Order" }).click();
      await dialog.waitFor({ state: "detached" });
      assert.deepEqual((await stored(session, "orders", "WO-0002")).stockAllocations.map((hold) => hold.quantityMillis), [2000]);
      assert.equal((await storedProduct(session)).availableStockMillis, "1000");

      // The stock corrected where the refusal says, WO-0001 takes its third kilogram from it.
      const update = await openStockUpdate(page);
      await update.getByLabel("Available Stock", { exact: true }).fill("1");
      await update.getByRole("button", { name: "Save Stock" }).click();
      await update.waitFor({ state: "detached" });
      assert.equal((await storedProduct(session)).availableStockMillis, 1000);
      dialog = await saveOrderQuantity(page, "3");
      await dialog.waitFor({ state: "detached" });
      assert.equal((await storedProduct(session)).availableStockMillis, 0);
      assert.deepEqual((await stored(session, "orders", "WO-0001")).stockAllocations.map((hold) => hold.quantityMillis), [3000]);

      // Kavi's cost corrected in his editor, he clocks in at it.
      const editor = await openEmployeeEditor(page, "EMP-0004");
      const cost = editor.getByLabel(/^Hourly Labor Cost/);
      assert.equal(await cost.inputValue(), "");
      await cost.fill("1500");
      await editor.getByRole("button", { name: "Save Changes ✓" }).click();
      await editor.waitFor({ state: "detached" });
      await clockIn(page, "EMP-0004");
      await page.getByRole("table", { name: "Daily Attendance" }).getByRole("row").filter({ hasText: "EMP-0004" }).getByRole("button", { name: "Clock Out" }).waitFor();
      const { state } = await session.host.workspace();
      assert.deepEqual(state.attendance.map((entry) => entry.rateCents), [150000]);
    }));

  test("a completed work order whose agreed and supplied lines hold warranty months stored as text takes the product's 12 months again, from the same supply date, when a document is added, against the real host", async (context) => {
    const { oddWarrantyWorkspace } = await importTypeScript("e2e/tests/workorders/oddAmountsSeed.ts");
    const sound = warrantiesOf(oddWarrantyWorkspace().orders.find((order) => order.number === "WO-0003"));
    await onOddWorkspace(context, storeOddWarranty, async (page, session) => {
      const odd = await stored(session, "orders", "WO-0003");
      assert.deepEqual(warrantiesOf(odd).map((line) => line.warranty.months), ["12", "12"]);
      const dialog = await openOrder(page, "WO-0003");
      await dialog.getByRole("button", { name: "Add Documents" }).click();
      const documents = page.getByRole("dialog", { name: "Add Documents · WO-0003" });
      await documents.getByLabel("Request attachments").setInputFiles({ name: "supply-note.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.7\n%%EOF\n") });
      await documents.getByRole("button", { name: "Remove attachment supply-note.pdf" }).waitFor();
      await documents.getByRole("button", { name: "Save Documents" }).click();
      await documents.waitFor({ state: "detached" });
      await dialog.getByRole("status").filter({ hasText: "Documents Saved" }).waitFor();
      const order = await stored(session, "orders", "WO-0003");
      assert.deepEqual(warrantiesOf(order), sound);
      assert.deepEqual(order.attachments.map((attachment) => attachment.name), ["supply-note.pdf"]);
    }, "oddWarrantyWorkspace");
  });
}
