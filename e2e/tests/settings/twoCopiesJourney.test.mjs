// The settings page saving while another copy of the program on the same data
// folder stores the workspace: the page's edit of one field lands beside the
// other copy's edit of another (and beside a service that copy added), an
// edit of the field the other copy changed as well is refused with the stale
// message and stores nothing, and saving again stores the page's value.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { join } from "node:path";
import { OWNER, openWorkspace, startHostOn, startSignedInHost } from "../fixtures/signedInHost.mjs";

// The settings page names the field both copies changed.
const STALE = "Another window changed Phone number";
const SIZES = { wide: { width: 1440, height: 960 }, narrow: { width: 900, height: 650 } };

function service(number, name) {
  const id = randomUUID();
  const rate = { id, name, version: `rate-${number}`, description: "", baseDurationHundredths: 9000, basePriceCents: 450000, rate: { numerator: 450000, denominator: 9000, unit: "currency/minute" } };
  return {
    id, number, name, active: true, pricingType: "Fixed Rate", standardFeeCents: 450000, estimatedDuration: 90, defaultInstructions: "", description: "",
    duration: 90, price: 4500, catalogVersion: 1, revision: rate.version, versions: [rate], updatedAt: "2026-01-05T08:00:00.000Z",
  };
}

/** The other copy stores the settings with `fields` changed, and whatever else `more` changes. */
async function otherStores(other, fields, more = (state) => state) {
  const { state } = await other.workspace();
  await other.api("db/commit-state", { state: more({ ...state, settings: { ...state.settings, ...fields } }) });
}

async function save(page) {
  await page.getByRole("button", { name: "Save settings" }).click();
}

export function register(test) {
  test("settings: saved while another copy of the program stores, both copies' fields are kept and an edit of the same field is refused", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost();
    const other = await startHostOn(session.portal, session.host.folder);
    try {
      await other.api("login", { email: OWNER.email, password: OWNER.master });
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize(SIZES.wide);
      await page.locator(".sidebar nav button[data-guide=settings]").click();
      await page.getByLabel("Phone number").waitFor();

      // The other copy stores the phone and adds a service; the page, opened before, saves the website.
      await otherStores(other, { phone: "+94 11 234 5678" }, (state) => ({ ...state, services: [...state.services, service("SRV-0001", "Duct Cleaning")] }));
      await page.getByLabel("Website").fill("coolair.lk");
      await save(page);
      await page.locator(".settings-save-state", { hasText: "Settings saved." }).waitFor();
      let { state } = await other.workspace();
      assert.deepEqual([state.settings.phone, state.settings.website], ["+94 11 234 5678", "https://coolair.lk"]);
      assert.deepEqual(state.services.map((stored) => stored.name), ["Duct Cleaning"]);
      assert.equal(await page.getByLabel("Phone number").inputValue(), "+94 11 234 5678", "the page shows the settings as stored");
      await page.getByRole("button", { name: "Dismiss notification" }).click();

      // Both copies change the phone: the page's save is refused and stores nothing.
      await otherStores(other, { phone: "+94 11 999 0000" });
      const before = JSON.stringify((await other.workspace()).state);
      await page.getByLabel("Phone number").fill("+94 77 123 4567");
      await page.getByLabel("Business address").fill("12 Lake Rd, Kandy");
      await save(page);
      const refusal = page.locator(".settings-top-message", { hasText: STALE });
      await refusal.waitFor();
      assert.equal(JSON.stringify((await other.workspace()).state), before, "nothing of the refused save is stored");
      // The field the refusal names has the focus, marked and described by the refusal, as any refused field.
      await page.waitForFunction(() => document.activeElement?.id === "setting-phone");
      const phone = page.getByLabel("Phone number");
      assert.equal(await phone.getAttribute("aria-invalid"), "true");
      const describers = (await phone.getAttribute("aria-describedby")).split(" ");
      const descriptions = await Promise.all(describers.map((id) => page.locator(`#${id}`).textContent()));
      assert.ok(descriptions.every((text) => text.startsWith(`${STALE} while`)), JSON.stringify(descriptions));
      for (const [size, viewport] of Object.entries(SIZES)) {
        await page.setViewportSize(viewport);
        await page.screenshot({ path: join(screenshotDir, `settings-two-copies-stale-${size}.png`) });
      }
      await page.setViewportSize(SIZES.wide);

      // The page keeps the owner's edits; saving them again stores them.
      assert.equal(await page.getByLabel("Phone number").inputValue(), "+94 77 123 4567");
      await save(page);
      await page.locator(".settings-save-state", { hasText: "Settings saved." }).waitFor();
      ({ state } = await other.workspace());
      assert.deepEqual([state.settings.phone, state.settings.address, state.settings.website], ["+94 77 123 4567", "12 Lake Rd, Kandy", "https://coolair.lk"]);
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await other.close({ keepFolder: true });
      await session.close();
    }
  });
}
