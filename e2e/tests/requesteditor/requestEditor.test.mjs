// The service request editor against the real test host: a new client is
// registered inside the editor and saved through the people catalog, a request
// is priced through its four sections and saved, and the stored workspace holds
// the priced quotation; a product row without a product sends the editor to the
// Products card; the request-draft flag follows typing and undoing; in Arabic
// the date and time read left to right and "Next Section" points the reading way.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { importTypeScript } from "../fixtures/tsModule.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";

const SIZES = { narrow: { width: 900, height: 650 }, wide: { width: 1440, height: 960 } };
const SECTIONS = ["Client", "Request Details", "Resources & Team", "Quotation"];

async function shooter(page, screenshotDir, look) {
  const folder = join(screenshotDir, "requesteditor");
  await mkdir(folder, { recursive: true });
  return async (name) => {
    for (const [size, viewport] of Object.entries(SIZES)) {
      await page.setViewportSize(viewport);
      await page.screenshot({ path: join(folder, `${name}-${look}-${size}.png`) });
    }
  };
}

/** Records every value of the request-draft flag the page sends to the host, and the window commands. */
function recordDrafts(host) {
  const sent = [];
  sent.windowCommands = [];
  const invoke = host.invoke.bind(host);
  host.invoke = (cmd, args, dialog) => {
    if (cmd === "api_call" && args?.path === "request-draft") sent.push(args.body.dirty);
    if (cmd.startsWith("window_")) sent.windowCommands.push(cmd);
    return invoke(cmd, args, dialog);
  };
  return sent;
}

async function openNewRequest(page) {
  await page.keyboard.press("Control+Alt+n");
  const dialog = page.getByRole("dialog", { name: "New service request" });
  await dialog.waitFor();
  return dialog;
}

async function registerClient(page, dialog) {
  await dialog.getByLabel("Client", { exact: true }).fill("Nadeesha Fernando");
  await dialog.getByRole("button", { name: "New Client" }).click();
  assert.equal(await dialog.getByLabel("Full Name").inputValue(), "Nadeesha Fernando");
  await dialog.getByLabel("Client Type").selectOption("Individual / Residential");
  await dialog.getByLabel("NIC Number").fill("951234567v");
  await dialog.getByLabel("Primary Number").fill("077 555 6666");
  await dialog.getByRole("button", { name: "Next Section" }).click();
  await dialog.getByLabel("Address Line 01", { exact: true }).fill("42 Galle Road");
  await dialog.getByLabel("City", { exact: true }).fill("Kandy");
  await dialog.getByRole("button", { name: "Save Client ✓" }).click();
  await dialog.locator(".request-success").filter({ hasText: "Client Saved" }).waitFor();
  await dialog.locator(".request-client-card").filter({ hasText: "Nadeesha Fernando" }).waitFor();
}

async function chooseOption(dialog, page, label, typed, option) {
  await dialog.getByLabel(label, { exact: true }).fill(typed);
  await page.getByRole("option").filter({ hasText: option }).first().click();
}

async function describeWork(page, dialog, date) {
  await dialog.getByRole("button", { name: "Next Section" }).click();
  await chooseOption(dialog, page, "Service category", "AC Rep", "AC Repair");
  await dialog.getByLabel("Problem or requested work").fill("Indoor unit leaking water");
  await dialog.getByLabel("Requested date").fill(date);
  await dialog.getByLabel("Requested time (Optional)").fill("10:00");
}

/**
 * In a right-to-left page the date and time keep their left-to-right order, a
 * placeholder keeps its ellipsis at its end, and "Next Section" points the way
 * the page reads.
 */
async function readsRightToLeft(dialog) {
  for (const label of ["Requested date", "Requested time (Optional)"]) {
    assert.equal(await dialog.getByLabel(label).evaluate((input) => getComputedStyle(input).direction), "ltr", label);
  }
  const placeholder = await dialog.getByLabel("Service category", { exact: true }).evaluate((box) => getComputedStyle(box, "::placeholder").unicodeBidi);
  assert.equal(placeholder, "plaintext");
  const arrow = dialog.getByRole("button", { name: "Next Section" }).locator("svg");
  assert.equal(await arrow.evaluate((icon) => getComputedStyle(icon).transform), "matrix(-1, 0, 0, 1, 0, 0)");
}

export function register(test) {
  test("request editor: a new client and a priced quotation saved and read back, a failing product row, the draft flag", async ({ browser, urls, screenshotDir }) => {
    const { fixtureWorkspace, localDateIn } = await importTypeScript("web/rules/workspace/workspace.fixture.ts");
    const date = localDateIn(3);
    const session = await startSignedInHost({ seed: () => fixtureWorkspace() });
    const drafts = recordDrafts(session.host);
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await shooter(page, screenshotDir, "light");
      let dialog = await openNewRequest(page);
      await shot("client-empty");
      await registerClient(page, dialog);
      const client = (await session.host.workspace()).state.clients.find((entry) => entry.name === "Nadeesha Fernando");
      assert.equal(client.phone, "+94775556666");
      assert.equal(client.number, "CLT-0002");
      await shot("client-chosen");

      await describeWork(page, dialog, date);
      await shot("request-details");
      await dialog.getByRole("button", { name: "Next Section" }).click();
      await dialog.getByText("Our company provides products").click();
      await dialog.getByRole("button", { name: "Add product" }).click();
      await chooseOption(dialog, page, "Product 1 name", "R32", "Refrigerant");
      await dialog.getByLabel("Quantity").fill("2");
      await dialog.getByLabel("Assign Employee").selectOption({ label: "EMP-0002 · Sunil" });
      await dialog.getByText("Available for the requested window. The visit is confirmed when scheduled.").waitFor();
      await shot("resources");

      // A second row left empty: saving sends the editor to that row of the Products card.
      await dialog.getByRole("button", { name: "Add product" }).click();
      await dialog.getByRole("tab", { name: "Quotation" }).click();
      await dialog.getByRole("button", { name: "Create Quotation" }).click();
      await dialog.getByRole("alert").filter({ hasText: "Product 2 unit price must be a valid non-negative number." }).waitFor();
      assert.equal(await page.evaluate(() => document.activeElement?.id), "request-product-1");
      assert.match(await dialog.textContent(), /2 Of 2/);
      await shot("product-row-failure");
      await dialog.getByRole("button", { name: "Remove product 2" }).click();

      await dialog.getByRole("tab", { name: "Quotation" }).click();
      const summary = dialog.getByRole("complementary", { name: "Live request totals" });
      assert.match(await summary.textContent(), /Grand total\s*LKR 9,500\.00/);
      await shot("quotation");
      assert.equal(drafts.at(-1), true);
      // The window's own buttons stay in reach above the open editor.
      await page.getByRole("group", { name: "Window controls" }).getByRole("button", { name: "Minimize" }).click({ timeout: 5000 });
      while (!drafts.windowCommands.includes("window_minimize")) await new Promise((done) => setTimeout(done, 20));
      assert.equal(await page.evaluate(() => {
        const leaving = new Event("beforeunload", { cancelable: true });
        window.dispatchEvent(leaving);
        return leaving.defaultPrevented;
      }), true);
      await dialog.getByRole("button", { name: "Create Quotation" }).click();
      await dialog.waitFor({ state: "detached" });
      await page.getByText(/QTN-0001 · Quotation Created/).first().waitFor({ state: "attached" });
      const details = page.getByRole("dialog");
      assert.equal(await details.getByRole("status").filter({ hasText: "QTN-0001 · Quotation Created" }).count(), 1, "the details dialog says the quotation was created");

      const [request] = (await session.host.workspace()).state.requests;
      assert.equal(request.clientId, client.id);
      assert.equal(request.quotation.number, "QTN-0001");
      assert.equal(request.intakeVersion, 3);
      assert.equal(request.employeeId, "emp");
      assert.deepEqual([request.serviceChargeCents, request.productsSubtotalCents, request.grandTotalCents], [450000, 500000, 950000]);
      assert.deepEqual(request.productLines.map((line) => [line.productId, line.quantityMillis]), [["gas", 2000]]);
      assert.equal(drafts.at(-1), false);

      // Typing then undoing by hand: the flag goes up and back down, and closing asks nothing.
      await page.keyboard.press("Escape");
      dialog = await openNewRequest(page);
      const before = drafts.length;
      const search = dialog.getByLabel("Client", { exact: true });
      await search.fill("x");
      while (!drafts.slice(before).includes(true)) await new Promise((done) => setTimeout(done, 20));
      await search.fill("");
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "detached" });
      assert.deepEqual(drafts.slice(before).filter((value, at, all) => at === 0 || value !== all[at - 1]), [true, false]);

      dialog = await openNewRequest(page);
      await dialog.getByLabel("Client", { exact: true }).fill("Someone");
      await dialog.getByRole("button", { name: "Cancel" }).click();
      const prompt = page.getByRole("dialog", { name: "Discard unsaved request?" });
      await prompt.waitFor();
      assert.equal(await page.evaluate(() => document.activeElement?.textContent), "Keep editing");
      await shot("discard-prompt");
      await prompt.getByRole("button", { name: "Discard changes" }).click();
      await dialog.waitFor({ state: "detached" });
      assert.equal(drafts.at(-1), false);
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });

  for (const look of [{ name: "rtl", colorScheme: "light", language: "ar" }, { name: "dark", colorScheme: "dark", language: "en" }]) {
    test(`request editor: every section drawn in the ${look.name} look`, async ({ browser, urls, screenshotDir }) => {
      const { fixtureWorkspace, localDateIn } = await importTypeScript("web/rules/workspace/workspace.fixture.ts");
      const seed = () => {
        const state = fixtureWorkspace();
        state.settings.language = look.language;
        return state;
      };
      const session = await startSignedInHost({ seed });
      try {
        const { page, problems } = await openWorkspace(browser, urls, session, { colorScheme: look.colorScheme });
        if (look.colorScheme === "dark") await page.getByRole("group", { name: "Appearance" }).getByRole("button", { name: "Dark" }).click();
        const shot = await shooter(page, screenshotDir, look.name);
        const dialog = await openNewRequest(page);
        await chooseOption(dialog, page, "Client", "Nimal", "Nimal Perera");
        await describeWork(page, dialog, localDateIn(3));
        if (look.language === "ar") await readsRightToLeft(dialog);
        await dialog.getByRole("tab", { name: SECTIONS[0] }).click();
        await shot("client-chosen");
        for (const [index, name] of SECTIONS.entries()) {
          if (index === 0) continue;
          await dialog.getByRole("tab", { name }).click();
          await shot(name.toLowerCase().replace(/[^a-z]+/g, "-"));
        }
        assert.deepEqual(problems(), []);
        await page.close();
      } finally {
        await session.close();
      }
    });
  }
}
