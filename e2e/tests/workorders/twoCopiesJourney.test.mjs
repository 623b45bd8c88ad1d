// The work-order editor saving while another copy of the program on the same
// data folder stores the same order: the editor's notes land beside the
// findings the other copy wrote, an edit of the notes the other copy changed
// as well is refused with the stale message and stores nothing, and the order
// opened again shows what is stored and saves.
import assert from "node:assert/strict";
import { join } from "node:path";
import { OWNER, openWorkspace, startHostOn, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

// The editor names the field both copies changed.
const STALE = "Another window changed ";
const NUMBER = "WO-0001";

/** The other copy stores the work order with `fields` changed. */
async function otherStores(other, fields) {
  const { state } = await other.workspace();
  await other.api("db/commit-state", { state: { ...state, orders: state.orders.map((order, i) => (i === 0 ? { ...order, ...fields } : order)) } });
}

/** Opens the order's editor on its Work & Documents section. */
async function editWork(page) {
  await page.getByRole("region", { name: "Recent work orders" }).getByRole("button", { name: new RegExp(NUMBER) }).click();
  const dialog = page.getByRole("dialog", { name: `Work order · ${NUMBER}` });
  await dialog.getByRole("button", { name: "Edit Work Order" }).click();
  await dialog.getByRole("tab", { name: "Work & Documents" }).click();
  return dialog;
}

export function register(test) {
  test("work orders: saved while another copy of the program stores the order, both copies' fields are kept and an edit of the same field is refused", async ({ browser, urls, screenshotDir }) => {
    const { workOrderWorkspace } = await importTypeScript("e2e/tests/workorders/workOrderSeed.ts");
    const session = await startSignedInHost({ seed: () => workOrderWorkspace("") });
    const other = await startHostOn(session.portal, session.host.folder);
    try {
      await other.api("login", { email: OWNER.email, password: OWNER.master });
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize({ width: 1440, height: 960 });
      const stored = async () => (await other.workspace()).state.orders[0];

      // The editor is open when the other copy writes the findings; the editor saves the notes.
      let dialog = await editWork(page);
      await otherStores(other, { findings: "Gas low" });
      await dialog.getByLabel("Additional notes").fill("Bring the ladder");
      await dialog.getByRole("button", { name: "Save Work Order" }).click();
      await dialog.waitFor({ state: "detached" });
      let order = await stored();
      assert.deepEqual([order.findings, order.notes], ["Gas low", "Bring the ladder"]);

      // Both copies change the notes: the editor's save is refused and stores nothing.
      dialog = await editWork(page);
      assert.equal(await dialog.getByLabel("Findings / work completed").inputValue(), "Gas low", "the editor opens on the order as stored");
      await otherStores(other, { notes: "Call first" });
      const before = JSON.stringify((await other.workspace()).state);
      await dialog.getByLabel("Additional notes").fill("Gate code 4");
      await dialog.getByRole("button", { name: "Save Work Order" }).click();
      await dialog.getByRole("alert").filter({ hasText: STALE }).waitFor();
      assert.equal(JSON.stringify((await other.workspace()).state), before, "nothing of the refused save is stored");
      await page.screenshot({ path: join(screenshotDir, "work-order-two-copies-stale.png") });

      // Opened again, the editor shows the other copy's notes, and the owner's edit made again is stored.
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await page.getByRole("button", { name: "Discard changes" }).click();
      await dialog.waitFor({ state: "detached" });
      dialog = await editWork(page);
      assert.equal(await dialog.getByLabel("Additional notes").inputValue(), "Call first");
      await dialog.getByLabel("Additional notes").fill("Call first. Gate code 4");
      await dialog.getByRole("button", { name: "Save Work Order" }).click();
      await dialog.waitFor({ state: "detached" });
      order = await stored();
      assert.deepEqual([order.findings, order.notes], ["Gas low", "Call first. Gate code 4"]);
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await other.close({ keepFolder: true });
      await session.close();
    }
  });
}
