// The service catalog and the products against the real backend: a new rate
// keeps the version an existing quotation was priced with, a service set
// Inactive from its row menu is stored so, a product with opening stock 3 and
// an alert of 5 is both in stock and low, and a stock update typed before a
// work order took stock is refused.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { goTo, shooter } from "./catalogSteps.mjs";

const SERVICE_ID = randomUUID();
const FIRST_RATE = {
  id: SERVICE_ID,
  name: "Split AC Full Service",
  version: "rate-1",
  description: "",
  baseDurationHundredths: 9000,
  basePriceCents: 450000,
  rate: { numerator: 450000, denominator: 9000, unit: "currency/minute" },
};

function seed(state) {
  state.services = [
    {
      id: SERVICE_ID,
      number: "SRV-0001",
      name: "Split AC Full Service",
      active: true,
      pricingType: "Fixed Rate",
      standardFeeCents: 450000,
      estimatedDuration: 90,
      defaultInstructions: "",
      description: "",
      duration: 90,
      price: 4500,
      catalogVersion: 1,
      revision: "rate-1",
      versions: [FIRST_RATE],
      updatedAt: "2026-01-05T08:00:00.000Z",
    },
  ];
  state.requests = [{ id: randomUUID(), number: "REQ-0001", serviceId: SERVICE_ID, quoteVersion: 1, serviceSnapshot: FIRST_RATE, status: "New" }];
  return state;
}

const row = (page, table, text) => page.getByRole("table", { name: table }).getByRole("row").filter({ hasText: text });

export function register(test) {
  test("catalogs: a service's new rate keeps the quoted version, and its row menu stores it inactive", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);
      await goTo(page, "Services");
      await row(page, "Services Directory", "SRV-0001").getByRole("button", { name: "Edit" }).click();
      const editor = page.getByRole("dialog", { name: "Edit Service" });
      assert.equal(await editor.getByLabel("Standard Fee (Optional)").inputValue(), "4500.00");
      await editor.getByLabel("Standard Fee (Optional)").fill("5000");
      await editor.getByRole("button", { name: "Fixed Rate" }).click();
      assert.equal(await editor.getByRole("button", { name: "Fixed Rate" }).getAttribute("aria-pressed"), "false", "pressing the chosen type again clears it");
      await editor.getByRole("button", { name: "Fixed Rate" }).click();
      await shot("services-editor-light-wide");
      await editor.getByRole("button", { name: "Save Service" }).click();
      await editor.waitFor({ state: "detached" });
      await page.getByText("Service Saved").waitFor();

      let stored = (await session.host.workspace()).state;
      const service = stored.services[0];
      assert.equal(service.standardFeeCents, 500000);
      assert.deepEqual(service.versions.map((version) => version.basePriceCents), [450000, 500000]);
      assert.deepEqual(service.versions[0], FIRST_RATE, "the rate the quotation was priced with stays on record");
      assert.deepEqual(stored.requests[0].serviceSnapshot, FIRST_RATE);
      assert.match(await row(page, "Services Directory", "SRV-0001").textContent(), /LKR 5,000\.00\s*Fixed Rate/);
      await shot("services-light-wide");

      await page.getByRole("button", { name: "SRV-0001 Status: Active" }).click();
      await page.getByRole("menu", { name: "SRV-0001 Status" }).getByRole("menuitemradio", { name: "Inactive" }).click();
      await page.getByRole("button", { name: "SRV-0001 Status: Inactive" }).waitFor();
      stored = await session.host.storedWhen((state) => state.services[0].active === false, "the service inactive");
      assert.ok(stored.services[0].updatedAt > service.updatedAt, "the status change takes a fresh time");
      await page.getByLabel("Status", { exact: true }).selectOption("Inactive");
      assert.match(await page.locator(".catalog-count").textContent(), /^1 Matching Service$/);
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });

  test("catalogs: a product with stock 3 and alert 5 is in stock and low, and a stale stock update is refused", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost();
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);
      await goTo(page, "Products");
      await page.getByRole("button", { name: "Add Product" }).click();
      const editor = page.getByRole("dialog", { name: "Add Product" });
      await editor.getByLabel("Product Name").fill("2MP Outdoor CCTV Camera");
      await editor.getByRole("combobox", { name: "Unit Of Measure (Optional)" }).fill("Piece");
      await editor.getByRole("button", { name: "Save Product" }).click();
      await editor.getByRole("alert").filter({ hasText: "Enter A Product Description." }).waitFor();
      await editor.getByLabel("Description").fill("Weatherproof bullet camera");
      await editor.getByRole("button", { name: "Next Section" }).click();
      await editor.getByLabel("Selling Price").fill("8000");
      await editor.getByLabel("Available Stock (Optional)").fill("3");
      await editor.getByLabel("Low Stock Alert (Optional)").fill("5");
      await shot("products-editor-light-wide");
      await editor.getByRole("button", { name: "Save Product" }).click();
      await editor.waitFor({ state: "detached" });

      let product = (await session.host.workspace()).state.products[0];
      assert.deepEqual([product.number, product.availableStockMillis, product.lowStockAlertMillis, product.stockRevision], ["PRD-0001", 3000, 5000, 0]);
      await shot("products-light-wide");

      await page.getByRole("tab", { name: "Stock" }).click();
      for (const filter of ["In Stock", "Low Stock"]) {
        await page.getByLabel("Stock", { exact: true }).selectOption(filter);
        assert.match(await page.locator(".catalog-count").textContent(), /^1 Matching Product$/, filter);
      }
      assert.equal(await page.getByLabel("PRD-0001 Stock Status: Low Stock").count(), 1);
      await shot("products-stock-light-wide");

      await row(page, "Stock Directory", "PRD-0001").getByRole("button", { name: "Update Stock" }).click();
      const dialog = page.getByRole("dialog", { name: "Update Stock" });
      assert.match(await dialog.textContent(), /Current Stock: 3 Pieces/);
      await dialog.getByLabel("Available Stock", { exact: true }).fill("");
      await dialog.getByRole("button", { name: "Save Stock" }).click();
      await dialog.getByRole("alert").filter({ hasText: "Enter The Available Stock Quantity." }).waitFor();
      await dialog.getByLabel("Available Stock", { exact: true }).fill("10");

      const { state } = await session.host.workspace();
      const consumed = { ...state.products[0], availableStockMillis: 1000, stockRevision: 1 };
      const order = {
        id: randomUUID(),
        number: "WO-0001",
        status: "Scheduled",
        materialLines: [{ id: randomUUID(), productId: consumed.id, custom: false, name: consumed.name, quantityMillis: 2000, unitPriceCents: 800000, lineTotalCents: 1600000 }],
        stockAllocations: [{ productId: consumed.id, quantityMillis: 2000, tracked: true }],
      };
      await session.host.api("db/commit-state", { state: { ...state, products: [consumed], orders: [order] } });

      await dialog.getByRole("button", { name: "Save Stock" }).click();
      await dialog.getByRole("alert").filter({ hasText: "Stock Has Changed. Close And Reopen This Form To Use The Latest Quantity." }).waitFor();
      await shot("products-stock-refused-light-wide");
      product = (await session.host.workspace()).state.products[0];
      assert.deepEqual([product.availableStockMillis, product.stockRevision], [1000, 1], "the stock the work order took is kept");

      await dialog.getByRole("button", { name: "Cancel" }).click();
      await row(page, "Stock Directory", "PRD-0001").getByRole("button", { name: "Update Stock" }).click();
      assert.match(await dialog.textContent(), /Current Stock: 1 Piece(?!s)/);
      await dialog.getByLabel("Available Stock", { exact: true }).fill("10");
      await dialog.getByRole("button", { name: "Save Stock" }).click();
      await dialog.waitFor({ state: "detached" });
      product = (await session.host.workspace()).state.products[0];
      assert.deepEqual([product.availableStockMillis, product.stockRevision], [10000, 2]);
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });
}
