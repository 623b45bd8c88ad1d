// The four catalog pages in the light and dark themes and right to left, at a
// narrow and a wide window, with a few records of each kind.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { colomboDateIn, goTo, shooter, useTheme } from "./catalogSteps.mjs";

const SIZES = { wide: { width: 1440, height: 960 }, narrow: { width: 900, height: 650 } };
const PAGES = { zones: "Service Zones", equipment: "Equipment", services: "Services", products: "Products" };

function seedFor(language) {
  return (state) => {
    state.settings = { ...state.settings, language };
    state.clients = [{ id: randomUUID(), number: "CLT-0001", name: "Kamal Silva", city: "Galle" }];
    state.serviceZones = [
      { id: randomUUID(), number: "ZON-0001", name: "Southern Coast", cities: ["Galle", "Matara", "Hikkaduwa"], notes: "Coastal Galle Road Corridor", active: true, registryVersion: 1 },
      { id: randomUUID(), number: "ZON-0002", name: "Hill Country", cities: ["Kandy"], notes: "", active: false, registryVersion: 1 },
    ];
    state.equipment = [
      { id: randomUUID(), number: "EQP-0001", name: "24000 BTU Inverter AC", type: "Air Conditioner", manufacturer: "LG", model: "S4-Q24K231D", serial: "AC-LG-993847", notes: "", status: "Active", photo: "", installationDate: colomboDateIn(-300), warrantyExpiry: colomboDateIn(30), registryVersion: 1 },
      { id: randomUUID(), number: "EQP-0002", name: "Rooftop Solar Inverter With A Long Descriptive Name", type: "Solar & Inverter", manufacturer: "Huawei", model: "SUN2000", serial: "HW-1", notes: "", status: "Under Maintenance", photo: "", installationDate: "", warrantyExpiry: colomboDateIn(-1), registryVersion: 1 },
    ];
    const serviceId = randomUUID();
    state.services = [
      { id: serviceId, number: "SRV-0001", name: "Split AC Full Service", active: true, pricingType: "Fixed Rate", standardFeeCents: 450000, estimatedDuration: 90, defaultInstructions: "Clean indoor filters; check refrigerant pressure; test drain line and condensate pump", description: "", duration: 90, price: 4500, catalogVersion: 1, revision: "r1", versions: [] },
      { id: randomUUID(), number: "SRV-0002", name: "CCTV Health Check", active: false, pricingType: "", standardFeeCents: null, estimatedDuration: null, defaultInstructions: "", description: "", duration: 60, price: 0, catalogVersion: 1, revision: "r2", versions: [] },
    ];
    state.products = [
      { id: randomUUID(), number: "PRD-0001", name: "2MP Outdoor CCTV Camera", sku: "CAM-2MP", description: "Camera", unitOfMeasure: "Piece", unitPriceCents: 800000, purchaseCostCents: 550000, availableStockMillis: 3000, lowStockAlertMillis: 5000, stockRevision: 0, warrantyEnabled: true, warrantyMonths: 12, warrantyProvider: "Manufacturer", warrantyTerms: "Defects", active: true, image: "", stockSchema: 1 },
      { id: randomUUID(), number: "PRD-0002", name: "CAT6 Cable", sku: "", description: "Cable", unitOfMeasure: "Metre", unitPriceCents: 12000, purchaseCostCents: null, availableStockMillis: 0, lowStockAlertMillis: null, stockRevision: 0, warrantyEnabled: false, warrantyMonths: null, warrantyProvider: "", warrantyTerms: "", active: true, image: "", stockSchema: 1 },
    ];
    const camera = state.products[0];
    state.orders = [
      {
        id: randomUUID(),
        number: "WO-0001",
        status: "Completed",
        clientId: state.clients[0].id,
        materialLines: [
          {
            id: randomUUID(), productId: camera.id, custom: false, name: camera.name, sku: camera.sku, unitOfMeasure: "Piece", quantityMillis: 1000, unitPriceCents: 800000, lineTotalCents: 800000,
            warranty: { months: 12, provider: "Manufacturer", terms: "Defects" }, warrantyStartDate: colomboDateIn(-10), warrantyExpiry: colomboDateIn(355),
          },
        ],
      },
    ];
    return state;
  };
}

async function shootPages(page, shot, variant) {
  for (const [name, title] of Object.entries(PAGES)) {
    await goTo(page, title);
    for (const [size, viewport] of Object.entries(SIZES)) {
      await page.setViewportSize(viewport);
      await shot(`${name}-${variant}-${size}`);
    }
  }
}

export function register(test) {
  test("catalogs: the four pages in light, dark and right to left, narrow and wide", async ({ browser, urls, screenshotDir }) => {
    for (const language of ["en", "ar"]) {
      const session = await startSignedInHost({ seed: seedFor(language) });
      try {
        const { page, problems } = await openWorkspace(browser, urls, session);
        const shot = await shooter(page, screenshotDir);
        if (language === "ar") {
          assert.equal(await page.evaluate(() => document.documentElement.dir), "rtl");
          await shootPages(page, shot, "rtl");
          await page.setViewportSize(SIZES.narrow);
          await page.getByRole("button", { name: "Add Product" }).click();
          await shot("products-editor-rtl-narrow");
        } else {
          await shootPages(page, shot, "light");
          await page.setViewportSize(SIZES.wide);
          await page.getByRole("tab", { name: "Warranties" }).click();
          await page.getByRole("table", { name: "Client Product Warranties" }).getByRole("row").filter({ hasText: "Kamal Silva" }).waitFor();
          await shot("products-warranties-light-wide");
          await page.getByRole("tab", { name: "Products" }).click();
          await useTheme(page, "dark");
          await shootPages(page, shot, "dark");
          await page.setViewportSize(SIZES.narrow);
          await page.getByRole("button", { name: "ZON-0001 Status: Active" }).count();
          await goTo(page, "Service Zones");
          await page.getByRole("button", { name: "Edit" }).first().click();
          await shot("zones-editor-dark-narrow");
          await page.keyboard.press("Escape");
          await goTo(page, "Equipment");
          await page.getByRole("button", { name: "EQP-0001 Status: Active" }).click();
          await shot("equipment-status-menu-dark-narrow");
        }
        assert.deepEqual(problems(), []);
        await page.close();
      } finally {
        await session.close();
      }
    }
  });
}
