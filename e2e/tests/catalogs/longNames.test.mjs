// Long names on the four catalog pages against the real test host, in every
// look: each row's buttons stay drawn in view beside a long name, and the page
// never scrolls sideways.
import assert from "node:assert/strict";
import { rowActionsInReach } from "../fixtures/layoutChecks.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { goTo } from "./catalogSteps.mjs";

const LONG = "Ceylon Continental Hospitality Group Beachfront Resort Rooftop Variable Refrigerant Flow Outdoor Condensing Unit";
const TOKEN = "VRF-OUTDOOR-UNIT-QUORIN-24000BTU-INVERTER-R32-3PHASE";

function seed(state) {
  return {
    ...state,
    serviceZones: [{ id: "zon-long", number: "ZON-0001", name: LONG, cities: ["Galle"], notes: TOKEN, active: true, registryVersion: 1 }],
    equipment: [
      { id: "eqp-long", number: "EQP-0001", name: LONG, type: "Air Conditioner", manufacturer: TOKEN, model: TOKEN, serial: TOKEN, notes: "", status: "Active", photo: "", installationDate: "2025-01-10", warrantyExpiry: "2027-06-30", registryVersion: 1 },
    ],
    services: [
      { id: "srv-long", number: "SRV-0001", name: LONG, active: true, pricingType: "Fixed Rate", standardFeeCents: 450000, estimatedDuration: 90, defaultInstructions: TOKEN, description: "", duration: 90, price: 4500, catalogVersion: 1, revision: "r1", versions: [] },
    ],
    products: [
      { id: "prd-long", number: "PRD-0001", name: LONG, sku: TOKEN, description: TOKEN, unitOfMeasure: "Piece", unitPriceCents: 800000, purchaseCostCents: 550000, availableStockMillis: 3000, lowStockAlertMillis: 5000, stockRevision: 0, warrantyEnabled: true, warrantyMonths: 12, warrantyProvider: TOKEN, warrantyTerms: LONG, active: true, image: "", stockSchema: 1 },
    ],
  };
}

const PAGES = ["Service Zones", "Services", "Equipment", "Products"];

export function register(test) {
  test("catalogs: long names keep each row's buttons in reach, in every look", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "catalogs");
      for (const look of LOOKS) {
        await showLook(page, session, look);
        for (const title of PAGES) {
          await goTo(page, title);
          const tabs = page.locator(".catalog-page [role=tablist] [role=tab]");
          for (let tab = 0; tab < Math.max(1, await tabs.count()); tab += 1) {
            if ((await tabs.count()) > 0) await tabs.nth(tab).click();
            await rowActionsInReach(page, page.locator(".catalog-page table"), `${title}, table ${tab + 1} (${look.name})`);
          }
          await shot(`long-names-${title.replaceAll(" ", "-").toLowerCase()}`, look);
        }
      }
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
