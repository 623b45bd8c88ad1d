// A stored state that another tool left unreadable, against the real backend:
// the owner signs in to a screen that says why and lists the saved copies,
// nothing of the workspace is drawn and the stored bytes stay as they are; a
// listed copy restored by keyboard alone brings the workspace back whole, the
// unreadable bytes kept in a file of their own, which Settings → Backups shows
// beside the copies. A state that is JSON but of a shape the page cannot take
// in whole takes the same road.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { openPage } from "../../harness/pages.mjs";
import { focusOnHeading, watchBodyFocus } from "../fixtures/bodyFocus.mjs";
import { LOOKS, lookShooter, showLook as showWorkspaceLook } from "../fixtures/looks.mjs";
import { OWNER, startSignedInHost } from "../fixtures/signedInHost.mjs";

const HEADING = "Restore your workspace";
// The backups section is the ninth of the settings menu, whatever the language.
const BACKUPS_SECTION = 8;
const CLIENT = { id: "client-unreadable-1", name: "Ceylon Tea Rooms", phone: "+94112345678", email: "desk@ceylontea.lk" };

/** Runs SQL on the store as another tool would: the sqlite3 shell. */
function sqlite(folder, sql) {
  return execFileSync("sqlite3", ["-cmd", ".timeout 5000", join(folder, "quorin.sqlite"), sql], { encoding: "utf-8" }).trim();
}

/** Shows the recovery screen in `look`: it has no stored settings, so the page is set as a stored look would set it. */
async function showLook(page, look) {
  await page.evaluate((theme) => localStorage.setItem("quorin-appearance", theme), look.theme);
  await page.setViewportSize(look.viewport);
  await page.reload();
  await page.getByRole("heading", { name: HEADING }).waitFor();
  await page.waitForFunction((theme) => document.documentElement.dataset.theme === theme, look.theme);
  await page.evaluate(({ language, zoom }) => {
    document.documentElement.lang = language;
    document.documentElement.dir = language === "ar" ? "rtl" : "ltr";
    document.documentElement.style.setProperty("--scale", String(zoom / 100));
  }, look);
  await page.locator(".backup-copies").waitFor();
}

/** Presses Tab until the focused control is named `name` (its label, or its text); fails after `most` presses. */
async function tabTo(page, name, most = 40) {
  for (let press = 0; press < most; press += 1) {
    await page.keyboard.press("Tab");
    const focused = await page.evaluate(() => {
      const control = document.activeElement;
      return (control?.getAttribute("aria-label") || control?.labels?.[0]?.textContent || control?.textContent || "").trim();
    });
    if (focused === name) return;
  }
  throw new Error(`Tab never reached ${name}`);
}

/**
 * Backs up a workspace holding CLIENT, writes `state` (SQL) over its stored
 * state as another tool would, signs out, and unlocks in a fresh page to the
 * recovery screen; answers the session, the page and the copies listed before.
 * The caller closes the session; a failure on the way closes it here.
 */
async function unlockToRecovery(browser, urls, state) {
  const session = await startSignedInHost({ seed: (stored) => ({ ...stored, clients: [CLIENT] }) });
  try {
    const { id } = await session.host.workspace();
    await session.host.api("backups/run", {});
    const saved = (await session.host.api("backups/status")).copies.map((copy) => copy.name);
    sqlite(session.host.folder, `UPDATE businesses SET state = ${state} WHERE id = '${id}'`);
    await session.host.api("logout", {});

    const { page, problems } = await openPage(browser.context, `${urls.interface}/`, { backend: session.host, reducedMotion: "reduce" });
    await page.getByRole("button", { name: "Unlock workspace" }).waitFor();
    const keysOnBody = await watchBodyFocus(page);
    await page.getByLabel("Master password", { exact: true }).fill(OWNER.master);
    await page.getByLabel("Master password", { exact: true }).press("Enter");
    await focusOnHeading(page, HEADING);
    return { session, id, saved, page, problems, keysOnBody };
  } catch (failure) {
    await session.close();
    throw failure;
  }
}

export function register(test) {
  test("an unreadable stored workspace against the test host: sign in, see why, restore a listed copy by keyboard, in every look", async ({ browser, urls, screenshotDir }) => {
    const { session, id, saved, page, problems, keysOnBody } = await unlockToRecovery(browser, urls, "X'FF00'");
    try {
      const reason = await page.locator(".unreadable-workspace-reason").textContent();
      assert.match(reason, /^The stored workspace cannot be read: .+\. Restore a backup copy to go on\.$/);
      assert.equal(await page.locator(".app-shell, .sidebar").count(), 0, "nothing of the workspace is drawn");
      const rows = page.locator(".backup-copies tbody tr");
      await rows.first().waitFor();
      assert.equal(await rows.count(), saved.length);
      assert.equal(sqlite(session.host.folder, `SELECT typeof(state) || ':' || hex(state) FROM businesses WHERE id = '${id}'`), "blob:FF00");
      assert.deepEqual(await keysOnBody(), [], "the sign-in kept the focus off the page body");

      const shot = await lookShooter(page, screenshotDir, "unreadable-workspace");
      for (const look of LOOKS) {
        await showLook(page, look);
        await shot("recovery", look);
      }
      await page.setViewportSize(LOOKS[0].viewport);
      await page.reload();
      await page.getByRole("heading", { name: HEADING }).waitFor();
      await rows.first().waitFor();
      const keysOnBodyAfter = await watchBodyFocus(page);

      // Keyboard alone: the listed copy's Restore, the question's check box, its Restore backup.
      await tabTo(page, "Restore");
      await page.keyboard.press("Enter");
      const question = page.getByRole("dialog", { name: "Replace this workspace?" });
      await question.waitFor();
      await shot("question", LOOKS[0]);
      await tabTo(page, "I have kept a backup and want to replace this workspace.");
      await page.keyboard.press("Space");
      await tabTo(page, "Restore backup");
      await page.keyboard.press("Enter");
      await page.locator(".app-shell").waitFor();
      // The notice says where the unreadable bytes were kept; the workspace starts at its heading, not on the notice.
      const notice = await page.locator(".toast").getByText(/^Backup restored\. /).textContent();
      await focusOnHeading(page, "Daily overview");
      await shot("restored-notice", LOOKS[0]);
      await page.setViewportSize(LOOKS[3].viewport);
      await shot("restored-notice", LOOKS[3]);
      // It keeps the focus there once the notice goes.
      await page.locator(".toast").waitFor({ state: "detached" });
      await focusOnHeading(page, "Daily overview");

      const restored = await session.host.workspace();
      assert.equal(restored.unreadableState, undefined);
      assert.deepEqual(restored.state.clients, [CLIENT], "the copy came back with its data");
      const status = await session.host.api("backups/status");
      assert.deepEqual(status.copies.map((copy) => copy.name), saved, "no copy of the unreadable state was made");
      const kept = (await readdir(status.folder)).filter((name) => name.endsWith(".unreadable"));
      assert.equal(kept.length, 1, "the unreadable bytes were kept");
      assert.ok(notice.endsWith(` kept in ${join(status.folder, kept[0])}`), notice);
      assert.deepEqual([...(await readFile(join(status.folder, kept[0])))], [0xff, 0x00]);
      assert.deepEqual(await keysOnBodyAfter(), [], "no key was pressed with the focus on the page body");
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });

  test("a stored workspace whose clients are no list against the test host: unlock, see why, restore a listed copy, in light, dark and right to left", async ({ browser, urls, screenshotDir }) => {
    const { session, saved, page, problems, keysOnBody } = await unlockToRecovery(browser, urls, "json_set(state, '$.clients', json('{}'))");
    try {
      assert.equal(
        await page.locator(".unreadable-workspace-reason").textContent(),
        'The stored workspace cannot be read: its "clients" holds an object, not a list. Restore a backup copy to go on.',
      );
      assert.equal(await page.locator(".app-shell, .sidebar").count(), 0, "nothing of the workspace is drawn");
      assert.deepEqual(await keysOnBody(), [], "the sign-in kept the focus off the page body");

      const shot = await lookShooter(page, screenshotDir, "misshapen-workspace");
      for (const look of LOOKS.filter((candidate) => ["light", "dark", "rtl"].includes(candidate.name))) {
        await showLook(page, look);
        await shot("recovery", look);
      }
      await page.setViewportSize(LOOKS[0].viewport);
      await page.reload();
      await page.getByRole("heading", { name: HEADING }).waitFor();
      const rows = page.locator(".backup-copies tbody tr");
      await rows.first().waitFor();
      assert.equal(await rows.count(), saved.length);

      await rows.first().getByRole("button", { name: "Restore" }).click();
      const question = page.getByRole("dialog", { name: "Replace this workspace?" });
      await question.getByLabel("I have kept a backup and want to replace this workspace.").check();
      await question.getByRole("button", { name: "Restore backup" }).click();
      await page.locator(".app-shell").waitFor();
      // The state it replaced had no copy: the notice says where its bytes were kept.
      const notice = await page.locator(".toast").getByText(/^Backup restored\. .+ kept in .+\.unreadable$/).textContent();
      const keptPath = notice.slice(notice.indexOf(" kept in ") + " kept in ".length);

      const restored = await session.host.workspace();
      assert.equal(restored.unreadableState, undefined);
      assert.deepEqual(restored.state.clients, [CLIENT], "the copy came back with its data");

      // Settings → Backups shows and counts the kept bytes beside the copies, with where they lie and nothing to restore.
      const keptShot = await lookShooter(page, screenshotDir, "kept-workspace-files");
      for (const look of LOOKS) {
        await showWorkspaceLook(page, session, look);
        await page.locator(".sidebar nav button[data-guide=settings]").click();
        await page.locator(".settings-menu button").nth(BACKUPS_SECTION).click();
        const keptHeading = page.getByRole("heading", { name: "Kept workspace files" });
        await keptHeading.waitFor();
        await keptHeading.scrollIntoViewIfNeeded();
        assert.equal(await page.getByText("1 file", { exact: true }).count(), 1, look.name);
        const keptRows = page.locator(".backup-copies tbody tr").filter({ has: page.locator(".backup-kept-location") });
        assert.deepEqual(await keptRows.locator("code").allTextContents(), [keptPath], look.name);
        assert.equal(await keptRows.locator("button").count(), 0, "a kept file is never restored");
        await keptShot("settings-backups", look);
      }
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
