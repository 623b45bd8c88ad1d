// The saved copies against the real backend, in every look: a copy that a
// restore would refuse (another version, or a state that is not a
// workspace's) is listed with its download alone, and only the sound copy
// offers a restore, which asks before it replaces anything.
import assert from "node:assert/strict";
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";

// The backups section is the ninth of the settings menu, whatever the language.
const BACKUPS_SECTION = 8;

/** Writes beside the sound copy one changed by `change`, dated `day` (earlier than the sound copy). */
async function writeChangedCopy(folder, sound, id, day, change) {
  const copy = JSON.parse(await readFile(join(folder, sound), "utf-8"));
  copy.exportedAt = `2020-01-${day}T08:00:00.000Z`;
  change(copy);
  await writeFile(join(folder, `quorin-${id}-2020-01-${day}-changed.json`), JSON.stringify(copy));
}

async function showBackups(page) {
  await page.locator(".sidebar nav button[data-guide=settings]").click();
  await page.locator(".settings-menu button").nth(BACKUPS_SECTION).click();
  await page.locator(".backup-copies").waitFor();
}

export function register(test) {
  test("settings backups against the test host: a copy that cannot be restored offers no restore, in every look", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost();
    try {
      const run = await session.host.api("backups/run", {});
      const { id } = await session.host.workspace();
      await writeChangedCopy(run.folder, run.savedCopy, id, "02", (copy) => {
        copy.version = 2;
      });
      await writeChangedCopy(run.folder, run.savedCopy, id, "01", (copy) => {
        copy.state.schema = 2;
      });
      const status = await session.host.api("backups/status");
      assert.deepEqual(status.copies.map((copy) => copy.restorable), [true, false, false]);

      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "settings");
      for (const look of LOOKS) {
        await showLook(page, session, look);
        await showBackups(page);
        const rows = page.locator(".backup-copies tbody tr");
        assert.equal(await rows.count(), 3, look.name);
        const buttons = await rows.evaluateAll((all) => all.map((row) => row.querySelectorAll("button").length));
        assert.deepEqual(buttons, [2, 1, 1], `only the sound copy offers a restore (${look.name})`);
        await page.locator(".backup-copies").scrollIntoViewIfNeeded();
        await shot("backup-copies-restorable", look);
      }

      await page.locator(".backup-copies tbody tr").first().getByRole("button", { name: "Restore" }).click();
      const question = page.getByRole("dialog", { name: "Replace this workspace?" });
      await question.waitFor();
      await question.getByRole("button", { name: "Cancel" }).click();
      await question.waitFor({ state: "detached" });
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
