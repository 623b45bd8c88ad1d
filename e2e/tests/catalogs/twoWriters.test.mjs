// A catalog page saving while another copy of the program on the same data
// folder stores the workspace: the page's own edit lands beside what the other
// copy stored, in another record or in other fields of the same one (a new
// name beside a new fee, each a rate of its own), and an edit of a field the
// other copy changed meanwhile is refused by the field's name, stores nothing,
// and is stored at the second press.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { OWNER, openWorkspace, startHostOn, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { goTo, shooter } from "./catalogSteps.mjs";

const STALE = "Another window changed Standard Fee (Optional) while you edited it.";

function service(number, name) {
  const id = randomUUID();
  const rate = { id, name, version: `rate-${number}`, description: "", baseDurationHundredths: 9000, basePriceCents: 450000, rate: { numerator: 450000, denominator: 9000, unit: "currency/minute" } };
  return {
    id,
    number,
    name,
    active: true,
    pricingType: "Fixed Rate",
    standardFeeCents: 450000,
    estimatedDuration: 90,
    defaultInstructions: "",
    description: "",
    duration: 90,
    price: 4500,
    catalogVersion: 1,
    revision: rate.version,
    versions: [rate],
    updatedAt: "2026-01-05T08:00:00.000Z",
  };
}

// The service renamed as the other copy's editor renames it: a rename is a new rate version.
function renamed(stored, name) {
  const version = { ...stored.versions.at(-1), name, version: `${stored.revision}-renamed` };
  return { ...stored, name, revision: version.version, versions: [...stored.versions, version] };
}

// The service re-priced as the other copy's editor re-prices it: a new fee is a new rate version.
function repriced(stored, cents) {
  const version = { ...stored.versions.at(-1), basePriceCents: cents, version: `${stored.revision}-repriced` };
  return { ...stored, standardFeeCents: cents, price: cents / 100, revision: version.version, versions: [...stored.versions, version] };
}

const row = (page, text) => page.getByRole("table", { name: "Services Directory" }).getByRole("row").filter({ hasText: text });

// Opens the service's editor, lets `meanwhile` run while it is open (another copy storing), then saves a fee.
async function editFee(page, number, fee, meanwhile = async () => undefined) {
  await row(page, number).getByRole("button", { name: "Edit" }).click();
  const editor = page.getByRole("dialog", { name: "Edit Service" });
  await editor.waitFor();
  await meanwhile();
  await editor.getByLabel("Standard Fee (Optional)").fill(fee);
  await editor.getByRole("button", { name: "Save Service" }).click();
  return editor;
}

export function register(test) {
  test("catalogs: a service saved while another copy of the program stores keeps both copies' fields, and a stale edit is refused", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({
      seed: (state) => {
        state.services = [service("SRV-0001", "Split AC Full Service")];
        return state;
      },
    });
    const other = await startHostOn(session.portal, session.host.folder);
    try {
      await other.api("login", { email: OWNER.email, password: OWNER.master });
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);
      await goTo(page, "Services");

      // The other copy adds a service; the page, still showing one, changes the first one's fee.
      let { state } = await other.workspace();
      await other.api("db/commit-state", { state: { ...state, services: [...state.services, service("SRV-0002", "Duct Cleaning")] } });
      let editor = await editFee(page, "SRV-0001", "5000");
      await editor.waitFor({ state: "detached" });
      ({ state } = await session.host.workspace());
      assert.deepEqual(state.services.map((stored) => [stored.number, stored.name, stored.standardFeeCents]), [
        ["SRV-0001", "Split AC Full Service", 500000],
        ["SRV-0002", "Duct Cleaning", 450000],
      ]);
      await row(page, "SRV-0002").waitFor();

      // The other copy changes the second service's instructions; the page, still showing the old ones, its fee.
      ({ state } = await other.workspace());
      const instructed = state.services.map((stored) => (stored.number === "SRV-0002" ? { ...stored, defaultInstructions: "Bring the blower" } : stored));
      await other.api("db/commit-state", { state: { ...state, services: instructed } });
      editor = await editFee(page, "SRV-0002", "4600");
      await editor.waitFor({ state: "detached" });
      ({ state } = await session.host.workspace());
      assert.deepEqual(state.services.map((stored) => [stored.number, stored.defaultInstructions, stored.standardFeeCents]), [
        ["SRV-0001", "", 500000],
        ["SRV-0002", "Bring the blower", 460000],
      ]);

      // The other copy renames the first service, a new rate; the page changes its fee, another: both kept, with a rate of their own.
      ({ state } = await other.workspace());
      const renames = state.services.map((stored) => (stored.number === "SRV-0001" ? renamed(stored, "Split AC Deep Service") : stored));
      await other.api("db/commit-state", { state: { ...state, services: renames } });
      editor = await editFee(page, "SRV-0001", "5500");
      await editor.waitFor({ state: "detached" });
      ({ state } = await other.workspace());
      assert.deepEqual(state.services.map((stored) => [stored.name, stored.standardFeeCents]), [
        ["Split AC Deep Service", 550000],
        ["Duct Cleaning", 460000],
      ]);
      const [first] = state.services;
      assert.deepEqual(first.versions.at(-1), { ...first.versions.at(-1), version: first.revision, name: "Split AC Deep Service", basePriceCents: 550000 });
      assert.deepEqual(first.versions.slice(0, -1), renames[0].versions, "every rate stored before stays");

      // The other copy re-prices it while the page's editor of it is open (an editor opened after reads it as
      // stored); the page's fee of it is refused by the field's name and stores nothing.
      let before = "";
      editor = await editFee(page, "SRV-0001", "6500", async () => {
        ({ state } = await other.workspace());
        await other.api("db/commit-state", { state: { ...state, services: state.services.map((stored) => (stored.number === "SRV-0001" ? repriced(stored, 600000) : stored)) } });
        before = JSON.stringify((await other.workspace()).state);
      });
      await editor.getByText(STALE).waitFor();
      await shot("services-stale-edit-light-wide");
      assert.equal(JSON.stringify((await other.workspace()).state), before, "nothing of the refused save is stored");

      // The second press stores the fee the owner typed, having seen the stored one.
      await editor.getByRole("button", { name: "Save Service" }).click();
      await editor.waitFor({ state: "detached" });
      ({ state } = await other.workspace());
      assert.deepEqual(state.services.map((stored) => [stored.name, stored.standardFeeCents]), [
        ["Split AC Deep Service", 650000],
        ["Duct Cleaning", 460000],
      ]);
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await other.close({ keepFolder: true });
      await session.close();
    }
  });
}
