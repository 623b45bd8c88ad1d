// The equipment registry and the service zones against the real backend: a
// zone that maps Colombo 3 assigns the zone to the client and its work order
// at once and after a restart, the run sheet names it, a second active zone
// cannot map colombo 03, and equipment with a warranty shows in the warranty
// view and takes a status from its row menu.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { colomboDateIn, documentText, goTo, shooter } from "./catalogSteps.mjs";

const TODAY = colomboDateIn(0);

function seed(state) {
  const client = { id: randomUUID(), number: "CLT-0001", name: "Kamal Silva", city: "Colombo 3", phone: "+94771234567" };
  state.clients = [client];
  state.serviceZones = [
    { id: randomUUID(), number: "ZON-0001", name: "Zone A", cities: ["Dehiwala"], notes: "", active: true, registryVersion: 1 },
  ];
  state.orders = [
    { id: randomUUID(), number: "WO-0001", clientId: client.id, date: TODAY, time: "09:00", status: "Scheduled", serviceName: "AC Service" },
  ];
  return state;
}

const zoneRow = (page, name) => page.getByRole("table", { name: "Service Zones Directory" }).getByRole("row").filter({ hasText: name });

export function register(test) {
  test("catalogs: a zone mapped to Colombo 3 zones the client and its work order, stored and printed", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      let { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);
      await goTo(page, "Service Zones");
      await page.getByRole("button", { name: "New Service Zone" }).first().click();
      const editor = page.getByRole("dialog", { name: "New Service Zone" });
      assert.equal(await editor.getByLabel("Zone Name").inputValue(), "Zone B");
      await editor.getByLabel("Zone Name").fill("Colombo Central");
      const entry = editor.getByRole("combobox", { name: "Mapped Cities / Towns" });
      await entry.fill("Colombo 3");
      await entry.press("Enter");
      await editor.getByRole("button", { name: "Remove Colombo 3" }).waitFor();
      assert.equal(await editor.count(), 1, "Enter adds the city without submitting the zone");
      await entry.fill("Kollupitiya");
      await shot("zones-editor-light-wide");
      await editor.getByRole("button", { name: "Save Zone" }).click();
      await editor.waitFor({ state: "detached" });
      await page.getByText("Service Zone Saved").waitFor();

      const stored = (await session.host.workspace()).state;
      const zone = stored.serviceZones.find((entry) => entry.name === "Colombo Central");
      assert.deepEqual(zone.cities, ["Colombo 3", "Kollupitiya"], "a city left in the entry is saved with the zone");
      assert.equal(stored.clients[0].zoneName, "Colombo Central");
      assert.equal(stored.orders[0].zoneId, zone.id);
      assert.match(await zoneRow(page, "Colombo Central").textContent(), /2 Cities\s*1 Clients/);
      await shot("zones-light-wide");

      const { text } = await documentText(session.host, "run-sheet", TODAY, session.host.folder);
      assert.match(text, /Service Zone: Colombo Central/);

      const before = session.host.calls.filter((call) => call.cmd === "save_registry").length;
      await zoneRow(page, "Zone A").getByRole("button", { name: "Edit" }).click();
      const zoneA = page.getByRole("dialog", { name: "Edit Service Zone" });
      await zoneA.getByRole("combobox", { name: "Mapped Cities / Towns" }).fill("colombo 03");
      await zoneA.getByRole("button", { name: "Add", exact: true }).click();
      await zoneA.getByRole("alert").filter({ hasText: "colombo 03 Is Already Mapped To Colombo Central." }).waitFor();
      assert.equal(await zoneA.getByRole("combobox", { name: "Mapped Cities / Towns" }).getAttribute("aria-invalid"), "true");
      await shot("zones-refused-city-light-wide");
      await zoneA.getByRole("button", { name: "Cancel" }).click();
      assert.equal(session.host.calls.filter((call) => call.cmd === "save_registry").length, before, "a refused city sends nothing");
      assert.deepEqual(problems(), []);
      await page.close();

      await session.restart();
      ({ page, problems } = await openWorkspace(browser, urls, session));
      await goTo(page, "Service Zones");
      assert.match(await zoneRow(page, "Colombo Central").textContent(), /1 Clients/);
      assert.equal((await session.host.workspace()).state.clients[0].zoneName, "Colombo Central");
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });

  test("catalogs: equipment with a warranty expiring in 30 days, its warranty view and its row status", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost();
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);
      await goTo(page, "Equipment");
      await page.getByRole("button", { name: "Add Equipment" }).click();
      const editor = page.getByRole("dialog", { name: "Add Equipment" });
      await editor.getByRole("combobox", { name: "Equipment Type (Optional)" }).fill("Heat Pump");
      await editor.getByLabel("Equipment Name").fill("Rooftop Heat Pump");
      await editor.getByLabel("Manufacturer (Optional)").fill("Daikin");
      await editor.getByRole("button", { name: "Next Section" }).click();
      await editor.getByLabel("Model (Optional)").fill("HP-900");
      await editor.getByLabel("Installation Date (Optional)").fill(colomboDateIn(-10));
      await editor.getByLabel("Warranty Expiry (Optional)").fill(colomboDateIn(-20));
      await editor.getByRole("button", { name: "Save Equipment" }).click();
      await editor.getByRole("alert").filter({ hasText: "Warranty Expiry Cannot Precede Installation Date." }).waitFor();
      assert.equal(await editor.getByLabel("Warranty Expiry (Optional)").evaluate((input) => document.activeElement === input), true);
      await editor.getByLabel("Warranty Expiry (Optional)").fill(colomboDateIn(30));
      await shot("equipment-editor-light-wide");
      await editor.getByRole("button", { name: "Save Equipment" }).click();
      await editor.waitFor({ state: "detached" });
      const stored = (await session.host.workspace()).state.equipment;
      assert.equal(stored.length, 1);
      assert.deepEqual([stored[0].number, stored[0].type, stored[0].warrantyExpiry], ["EQP-0001", "Heat Pump", colomboDateIn(30)]);
      await shot("equipment-light-wide");

      await page.getByRole("tab", { name: "Warranty" }).click();
      await page.getByLabel("Warranty", { exact: true }).selectOption("Expiring Soon");
      const row = page.getByRole("table", { name: "Warranty Directory" }).getByRole("row").filter({ hasText: "EWR-0001" });
      assert.match(await row.textContent(), /Expiring Soon/);
      await page.getByLabel("Warranty", { exact: true }).selectOption("Under Warranty");
      await row.waitFor();
      await shot("equipment-warranty-light-wide");
      await row.getByRole("button", { name: "EWR-0001" }).click();
      const details = page.getByRole("dialog", { name: "Equipment Warranty Details" });
      assert.match(await details.textContent(), /Warranty IDEWR-0001/);
      await details.getByRole("button", { name: "Close", exact: true }).click();

      await page.getByRole("tab", { name: "Equipment" }).click();
      await page.getByRole("button", { name: "EQP-0001 Status: Active" }).click();
      const menu = page.getByRole("menu", { name: "EQP-0001 Status" });
      assert.equal(await menu.getByRole("menuitemradio", { name: "Active" }).evaluate((item) => document.activeElement === item), true);
      await shot("equipment-status-menu-light-wide");
      await menu.getByRole("menuitemradio", { name: "Under Maintenance" }).click();
      await page.getByRole("button", { name: "EQP-0001 Status: Under Maintenance" }).waitFor();
      await session.host.storedWhen((state) => state.equipment[0].status === "Under Maintenance", "the equipment under maintenance");
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });
}
