// Every editor kind saving while another copy of the program on the same data
// folder stores the same record, one row each: different fields of the two
// copies are both kept; a field both changed is refused naming it, stores
// nothing and shows what is stored beside what the owner typed, and the second
// press stores the owner's choice with the rest of the other copy's save; a
// record the other copy deleted stays deleted; a list both edited is refused
// the same way; and one window saving 50 times in a row is never refused.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { OWNER, openWorkspace, startHostOn, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { goTo } from "../catalogs/catalogSteps.mjs";

const NAMED = "Another window changed ";
const DELETED = "Another window deleted this record while you edited it. Nothing was saved.";

/** An editor opened from a catalog directory's row Edit button, saved with `saveLabel`. */
function catalogEditor(title, number, dialogName, saveLabel) {
  return {
    async open(page) {
      await goTo(page, title);
      await page.locator(".catalog-page").getByRole("row").filter({ hasText: number }).getByRole("button", { name: "Edit" }).click();
      const dialog = page.getByRole("dialog", { name: dialogName });
      await dialog.waitFor();
      return {
        fill: (label, value) => dialog.getByLabel(label, { exact: true }).fill(value),
        act: (step) => step(dialog),
        save: () => dialog.getByRole("button", { name: saveLabel }).click(),
        saved: () => dialog.waitFor({ state: "detached" }),
        refused: (text) => dialog.getByText(text).first().waitFor(),
        conflicts: () => dialog.getByRole("group", { name: "Changed in another window" }),
        async leave() {
          await dialog.getByRole("button", { name: "Cancel" }).click();
          const discard = page.getByRole("button", { name: "Discard changes" });
          await Promise.race([discard.click().catch(() => {}), dialog.waitFor({ state: "detached" })]);
          await dialog.waitFor({ state: "detached" });
        },
      };
    },
  };
}

/** The settings page, saved with its own button. */
const settingsPage = {
  async open(page) {
    await page.locator(".sidebar nav button[data-guide=settings]").click();
    await page.getByLabel("Phone number").waitFor();
    const dismiss = page.getByRole("button", { name: "Dismiss notification" });
    if (await dismiss.count()) await dismiss.first().click();
    return {
      fill: (label, value) => page.getByLabel(label).fill(value),
      act: (step) => step(page),
      save: () => page.getByRole("button", { name: "Save settings" }).click(),
      saved: () => page.locator(".settings-save-state", { hasText: "Settings saved." }).waitFor(),
      refused: (text) => page.locator(".settings-top-message", { hasText: text }).waitFor(),
      conflicts: () => page.getByRole("group", { name: "Changed in another window" }),
      leave: async () => {},
    };
  },
};

const equipment = () => ({
  id: randomUUID(), number: "EQP-0001", name: "24000 BTU Inverter AC", type: "Air Conditioner", manufacturer: "LG", model: "S4-Q24K231D", serial: "AC-LG-993847",
  notes: "", status: "Active", photo: "", installationDate: "2025-01-10", warrantyExpiry: "2027-06-30", registryVersion: 1,
});
const zone = () => ({ id: randomUUID(), number: "ZON-0001", name: "Southern Coast", cities: ["Galle", "Matara", "Hikkaduwa"], notes: "Coastal", active: true, registryVersion: 1 });
const product = () => ({
  id: randomUUID(), number: "PRD-0001", name: "2MP Outdoor CCTV Camera", sku: "CAM-2MP", description: "Camera", unitOfMeasure: "Piece", unitPriceCents: 800000,
  purchaseCostCents: 550000, availableStockMillis: 3000, lowStockAlertMillis: 5000, stockRevision: 0, warrantyEnabled: true, warrantyMonths: 12,
  warrantyProvider: "Manufacturer", warrantyTerms: "Defects", active: true, image: "", stockSchema: 1,
});

/** A record kept in the workspace's `key` list, the first one of it. */
function firstOf(key) {
  return {
    read: (state) => state[key][0],
    write: (state, fields) => ({ ...state, [key]: state[key].map((record, i) => (i === 0 ? { ...record, ...fields } : record)) }),
    remove: (state) => ({ ...state, [key]: state[key].slice(1) }),
  };
}

const settingsRecord = {
  read: (state) => state.settings,
  write: (state, fields) => ({ ...state, settings: { ...state.settings, ...fields } }),
};

// Per editor kind: its seed, its editor, the stored record, and two edits by
// label (`mine`, typed on the page) and by stored field (`theirs`, stored by
// the other copy), each with the value it leaves stored. `same` is a value of
// `mine`'s field the other copy stores, and `again` the owner's choice after
// the refusal. `list` edits a list both ways where the editor has one.
const ROWS = [
  {
    kind: "equipment",
    seed: (state) => ({ ...state, equipment: [equipment()] }),
    editor: catalogEditor("Equipment", "EQP-0001", "Edit Equipment", "Save Equipment"),
    record: firstOf("equipment"),
    mine: { label: "Equipment Name", value: "Chiller North", field: "name" },
    theirs: { field: "manufacturer", value: "Daikin" },
    same: "Chiller South",
    again: "Chiller East",
    fifty: true,
  },
  {
    kind: "service zone",
    seed: (state) => ({ ...state, serviceZones: [zone()] }),
    editor: catalogEditor("Service Zones", "ZON-0001", "Edit Service Zone", "Save Zone"),
    record: firstOf("serviceZones"),
    mine: { label: "Zone Name", value: "Deep South", field: "name" },
    theirs: { field: "notes", value: "Galle Road corridor" },
    same: "South West",
    again: "Southern Belt",
    list: {
      theirs: { cities: ["Galle", "Matara", "Hikkaduwa", "Weligama"] },
      mine: (surface) => surface.getByRole("button", { name: "Remove Matara" }).click(),
      field: "cities",
      stored: ["Galle", "Hikkaduwa"],
    },
  },
  {
    kind: "product",
    seed: (state) => ({ ...state, products: [product()] }),
    editor: catalogEditor("Products", "PRD-0001", "Edit Product", "Save Product"),
    record: firstOf("products"),
    mine: { label: "Product Name", value: "4MP Outdoor Camera", field: "name" },
    theirs: { field: "description", value: "Weatherproof camera" },
    same: "8MP Outdoor Camera",
    again: "5MP Outdoor Camera",
  },
  {
    kind: "settings",
    seed: null,
    editor: settingsPage,
    record: settingsRecord,
    mine: { label: "Business address", value: "12 Lake Rd, Kandy", field: "address" },
    theirs: { field: "phone", value: "+94 11 234 5678" },
    same: "40 Hill St, Kandy",
    again: "7 Temple Rd, Kandy",
  },
];

/** The other copy stores the workspace as `change` makes it from what is stored. */
async function otherStores(other, change) {
  const { state } = await other.workspace();
  await other.api("db/commit-state", { state: change(state) });
}

const storedState = async (host) => JSON.stringify((await host.workspace()).state);

export function register(test) {
  for (const row of ROWS) {
    test(`two windows: the ${row.kind} editor keeps both windows' fields, refuses a field both changed by name and stores the second press over what is stored`, async ({ browser, urls }) => {
      const session = await startSignedInHost({ seed: row.seed });
      const other = await startHostOn(session.portal, session.host.folder);
      try {
        await other.api("login", { email: OWNER.email, password: OWNER.master });
        const { page, problems } = await openWorkspace(browser, urls, session);
        await page.setViewportSize({ width: 1440, height: 960 });
        const stored = async () => row.record.read((await other.workspace()).state);

        // Different fields: the other copy stores its own while the editor is open; both are kept.
        let editor = await row.editor.open(page);
        await otherStores(other, (state) => row.record.write(state, { [row.theirs.field]: row.theirs.value }));
        await editor.fill(row.mine.label, row.mine.value);
        await editor.save();
        await editor.saved();
        let record = await stored();
        assert.deepEqual([record[row.mine.field], record[row.theirs.field]], [row.mine.value, row.theirs.value]);

        // The same field: refused by name with nothing stored, the stored value shown beside the owner's.
        editor = await row.editor.open(page);
        await otherStores(other, (state) => row.record.write(state, { [row.mine.field]: row.same, [row.theirs.field]: row.theirs.value }));
        const before = await storedState(other);
        await editor.fill(row.mine.label, row.again);
        await editor.save();
        await editor.refused(NAMED);
        assert.equal(await storedState(other), before, "nothing of the refused save is stored");
        const shown = await editor.conflicts().textContent();
        assert.ok(shown.includes(row.same) && shown.includes(row.again), `the stored and typed values are shown: ${shown}`);

        // The second press stores the owner's choice and keeps the rest of the other copy's save.
        await editor.save();
        await editor.saved();
        record = await stored();
        assert.deepEqual([record[row.mine.field], record[row.theirs.field]], [row.again, row.theirs.value]);

        if (row.list) {
          // A list both copies edited: refused with nothing stored; the second press stores the list as the owner left it.
          editor = await row.editor.open(page);
          await otherStores(other, (state) => row.record.write(state, row.list.theirs));
          const listed = await storedState(other);
          await editor.act(row.list.mine);
          await editor.save();
          await editor.refused(NAMED);
          assert.equal(await storedState(other), listed, "nothing of the refused list is stored");
          await editor.save();
          await editor.saved();
          assert.deepEqual((await stored())[row.list.field], row.list.stored);
        }

        if (row.fifty) {
          // Fifty saves in a row from one window: none is refused, the last one stands.
          for (let time = 1; time <= 50; time++) {
            editor = await row.editor.open(page);
            await editor.fill(row.mine.label, `${row.mine.value} ${time}`);
            await editor.save();
            await editor.saved();
          }
          assert.equal((await stored())[row.mine.field], `${row.mine.value} 50`);
        }
        if (row.record.remove) {
          // A record the other copy deleted while the editor was open stays deleted.
          editor = await row.editor.open(page);
          await otherStores(other, row.record.remove);
          const removed = await storedState(other);
          await editor.fill(row.mine.label, row.mine.value);
          await editor.save();
          await editor.refused(DELETED);
          assert.equal(await storedState(other), removed, "the deleted record is not stored again");
          await editor.leave();
        }

        assert.deepEqual(problems(), []);
        await page.close();
      } finally {
        await other.close({ keepFolder: true });
        await session.close();
      }
    });
  }
}
