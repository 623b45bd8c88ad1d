// Copies of states that another tool wrote into the store, against the real
// backend: each state of desktop/tests/backups/fixtures/restorable_states.json
// is backed up twice after two sound copies, with two copies kept. A state
// whose copy a restore would take is backed up, offers a restore that the
// page takes, and pushes the sound copies out; a state the store cannot read
// is backed up by no run, a restore goes over it; any other is refused a copy,
// saying why, and its copies, put in the folder by hand, offer their download
// alone and cost no sound copy.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdir, readFile, rm, writeFile } from "node:fs/promises";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
// The lists every read of the workspace gives, stored or not; the program restores a listed copy as it was saved.
const COLLECTIONS = ["products", "equipment", "serviceZones"];
// The backups section is the ninth of the settings menu, whatever the language.
const BACKUPS_SECTION = 8;

/** The fixture's base state with the case's changes, as the native and the interface's tests make it. */
function changedState(base, changes) {
  const state = structuredClone(base);
  for (const change of changes) {
    const parent = change.at.slice(0, -1).reduce((record, key) => record[key], state);
    const last = change.at[change.at.length - 1];
    if (change.nestedArrays !== undefined) parent[last] = JSON.parse("[".repeat(change.nestedArrays) + "]".repeat(change.nestedArrays));
    else if ("value" in change) parent[last] = change.value;
    else delete parent[last];
  }
  return state;
}

/** Writes the state into the store as another tool would: the sqlite3 shell. */
async function storeOutside(folder, id, state) {
  const file = join(folder, "outside-state.json");
  await writeFile(file, JSON.stringify(state));
  execFileSync("sqlite3", ["-cmd", ".timeout 5000", join(folder, "quorin.sqlite"), `UPDATE businesses SET state=CAST(readfile('${file}') AS TEXT) WHERE id='${id}'`]);
  await rm(file);
}

/** A copy of the state as a run writes one, put in the backup folder by hand as an earlier release may have left it. */
async function copyByHand(folder, id, state, exportedAt) {
  const name = `quorin-${id}-${exportedAt.replace(/[.:]/g, "-")}-0badc0de.json`;
  const copy = { exportedAt, format: "quorin-kvt", managedBy: "quorin-kvt", reason: "manual", sourceBusiness: id, state, version: 1 };
  await mkdir(folder, { recursive: true });
  await writeFile(join(folder, name), JSON.stringify(copy));
  return name;
}

export function register(test) {
  test("settings backups against the test host: a copy listed as restorable restores through the page, and no other costs a sound copy", async ({ browser, urls }) => {
    const fixture = JSON.parse(await readFile(join(repository, "desktop/tests/backups/fixtures/restorable_states.json"), "utf-8"));
    const session = await startSignedInHost();
    try {
      const { id } = await session.host.workspace();
      await session.host.api("backups/preferences", { enabled: false, frequencyHours: 24, keep: 2 });
      for (const c of fixture.cases) {
        const state = changedState(fixture.state, c.changes);
        const run = async () => (await session.host.api("backups/run", {})).savedCopy;
        await storeOutside(session.host.folder, id, fixture.state);
        const sound = [await run(), await run()];
        await storeOutside(session.host.folder, id, state);
        const { unreadableState } = await session.host.workspace();
        if (unreadableState) {
          // A state the store cannot read as a workspace is backed up by no run: a restore goes over it.
          await assert.rejects(run(), (failure) => failure.message.endsWith(unreadableState), c.name);
          await storeOutside(session.host.folder, id, fixture.state);
          await rm((await session.host.api("backups/status")).folder, { recursive: true, force: true });
          continue;
        }
        let copies;
        if (c.restorable) {
          copies = [await run(), await run()];
        } else {
          await assert.rejects(run(), /No backup was written: a restore would refuse this workspace \(.+\)\.$/, `${c.name}: no copy is written`);
          const { folder, lastError } = await session.host.api("backups/status");
          assert.match(lastError, /^No backup was written/, `${c.name}: the health line says why`);
          copies = [await copyByHand(folder, id, state, "2027-01-01T00:00:00.000Z"), await copyByHand(folder, id, state, "2027-01-02T00:00:00.000Z")];
        }
        await storeOutside(session.host.folder, id, fixture.state);

        const status = await session.host.api("backups/status");
        const expected = c.restorable ? [copies[1], copies[0]] : [copies[1], copies[0], sound[1], sound[0]];
        assert.deepEqual(status.copies.map((copy) => copy.name), expected, c.name);

        const { page, problems } = await openWorkspace(browser, urls, session);
        await page.locator(".sidebar nav button[data-guide=settings]").click();
        await page.locator(".settings-menu button").nth(BACKUPS_SECTION).click();
        const rows = page.locator(".backup-copies tbody tr");
        await rows.nth(expected.length - 1).waitFor();
        assert.equal(await rows.count(), expected.length, c.name);
        const restores = await rows.evaluateAll((all) => all.map((row) => [...row.querySelectorAll("button")].some((button) => button.textContent.trim() === "Restore")));
        assert.deepEqual(restores, expected.map((name) => !copies.includes(name) || c.restorable), `${c.name}: a restore is offered exactly for the copies that can be restored`);

        if (c.restorable) {
          await rows.first().getByRole("button", { name: "Restore" }).click();
          const question = page.getByRole("dialog", { name: "Replace this workspace?" });
          await question.getByLabel("I have kept a backup and want to replace this workspace.").check();
          await question.getByRole("button", { name: "Restore backup" }).click();
          await page.locator(".toast").getByText("Backup restored.", { exact: true }).waitFor();
          const emptyLists = Object.fromEntries(COLLECTIONS.filter((name) => state[name] === undefined).map((name) => [name, []]));
          assert.deepEqual((await session.host.workspace()).state, { ...state, ...emptyLists }, `${c.name}: restored as it was saved`);
        }
        assert.deepEqual(problems(), [], c.name);
        await page.close();
        await rm(status.folder, { recursive: true, force: true });
      }
    } finally {
      await session.close();
    }
  });
}
