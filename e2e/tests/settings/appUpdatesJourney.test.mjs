// The update road against the test host, whose installer takes the test
// release key and the fake portal's feed: the notice after sign-in with the
// first lines of long release notes, the notes in a box of their own, one
// install at a time whatever page is open, Cancel while the package downloads,
// and an install whose download ends while a request or the settings hold
// unsaved work, or a save dialog is open, starting nothing; then one that
// starts its installer. And "Check for updates", disabled while it checks,
// has the focus back after; "Cancel download" in the dialog, while the focus
// waits beside its disabled install, presses by Enter and by Space in light,
// dark, right to left and at 140 %.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, readdir, readFile, rm, stat } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { FEED_PATH, makeTestRelease } from "../fixtures/updateRelease.mjs";

const WIDE = { width: 1440, height: 960 };
const NARROW = { width: 900, height: 650 };
const WAIT_MS = 30_000;
const ALREADY = "An update is already being installed.";
const SAVE_FIRST = "Save your work before installing an update.";
const CANCELLED = "The update download was cancelled.";
// Release notes of 1 MB, on many lines.
const LONG_NOTES = Array.from({ length: 20_000 }, (_, line) => `Line ${line + 1}: steadier backups and faster reports.`).join("\n");

async function until(condition, message) {
  const deadline = Date.now() + WAIT_MS;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(message);
    await new Promise((done) => setTimeout(done, 100));
  }
}

/** The host's answer to an install asked beside the interface's own. */
async function installAnswer(host) {
  try {
    return JSON.stringify(await host.api("updates/install", {}));
  } catch (error) {
    return String(error.message).replace(/^api_call updates\/install: /, "");
  }
}

const packageRequests = async (portal, path) => (await portal.report()).requests.filter((request) => request.path === path).length;

async function openAppUpdates(page) {
  await page.locator(".sidebar nav button[data-guide=settings]").click();
  await page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name: "App updates" }).click();
  return page.locator(".settings-update-list");
}

/** Starts the install from the section and waits until the portal serves the package, held at its gate. */
async function startInstall(page, portal, packagePath) {
  const before = await packageRequests(portal, packagePath);
  await page.locator(".settings-fields .actions").getByRole("button", { name: "Download and install" }).click();
  const question = page.getByRole("dialog", { name: "Install without saving?" });
  if (await question.isVisible()) await question.getByRole("button", { name: "Continue to install" }).click();
  const dialog = page.getByRole("dialog", { name: "App updates" });
  await dialog.getByRole("button", { name: "Download and install" }).click();
  await dialog.getByRole("button", { name: "Installing…" }).waitFor();
  await until(async () => (await packageRequests(portal, packagePath)) > before, "the package was never asked for");
  return dialog;
}

async function leftPackages(folder) {
  return (await readdir(folder)).filter((name) => name.startsWith("quorin-kvt-update-"));
}

async function exits(log) {
  const text = await readFile(log, "utf8").catch(() => "");
  return text.split("\n").filter((line) => line.includes('"exit"')).length;
}

async function shoot(page, folder, name, { theme = "light", dir = "ltr", scale = "1" } = {}) {
  await page.evaluate(([theme, dir, scale]) => {
    document.documentElement.dataset.theme = theme;
    document.documentElement.dir = dir;
    document.documentElement.style.setProperty("--scale", scale);
    document.querySelector(".settings-update-list")?.scrollIntoView({ block: "center" });
  }, [theme, dir, scale]);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.screenshot({ path: join(folder, `${name}.png`) });
}

export function register(test) {
  test("Check for updates and a refused Download and install pressed by keyboard have the focus back when their work ends, and Tab goes on from them", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost();
    let page = null;
    try {
      ({ page } = await openWorkspace(browser, urls, session, { colorScheme: "light" }));
      await page.setViewportSize(WIDE);
      await openAppUpdates(page);
      const check = page.getByRole("button", { name: "Check for updates" });
      // The section's own check ends before the one asked for, which the portal holds until it is let go.
      await check.and(page.locator(":enabled")).waitFor();
      await session.portal.script({ path: FEED_PATH, status: 200, body: JSON.stringify({ version: "1.0.1", notes: "Faster backups." }), gate: "check" });
      await check.focus();
      await page.keyboard.press("Space");
      await page.getByRole("button", { name: "Checking for updates…" }).and(page.locator(":disabled")).waitFor();
      await session.portal.open("check");
      await page.locator(".settings-update-list").getByText("Faster backups.").waitFor();
      await page.waitForFunction(() => document.activeElement?.textContent?.trim() === "Check for updates");
      await page.screenshot({ path: join(screenshotDir, "app-updates-check-focus.png") });
      await page.keyboard.press("Tab");
      assert.equal(
        await page.evaluate(() => document.activeElement?.textContent?.trim()),
        "Download and install",
        "Tab goes on from the button, not from the top of the sidebar",
      );

      // The test host installs no update: the install pressed by keyboard is refused, its button has the focus
      // back, and Tab stays in the dialog.
      await page.keyboard.press("Enter");
      const dialog = page.getByRole("dialog", { name: "App updates" });
      const install = dialog.getByRole("button", { name: "Download and install" });
      await install.focus();
      await page.keyboard.press("Enter");
      await dialog.getByRole("alert").waitFor();
      await page.waitForFunction(() => document.activeElement?.textContent?.trim() === "Download and install" && document.activeElement.closest("[role=dialog]") !== null);
      await page.screenshot({ path: join(screenshotDir, "app-updates-install-refused-focus.png") });
      for (let press = 0; press < 3; press += 1) {
        await page.keyboard.press("Tab");
        assert.ok(await page.evaluate(() => document.activeElement?.closest("[role=dialog]") !== null), "Tab stays in the dialog");
      }
    } finally {
      await page?.close().catch(() => undefined);
      await session.close();
    }
  });

  test("Cancel download in the update dialog, pressed by keyboard while the install is held, cancels it, in four looks", async ({ browser, urls, screenshotDir }) => {
    const work = await mkdtemp(join(tmpdir(), "quorin-e2e-update-cancel-"));
    const packages = join(work, "tmp");
    await mkdir(packages);
    const release = await makeTestRelease(work);
    const session = await startSignedInHost({ env: { QUORIN_HOST_UPDATE_KEY: release.publicKeyFile, TMPDIR: packages } });
    let page = null;
    try {
      ({ page } = await openWorkspace(browser, urls, session));
      const shot = await lookShooter(page, screenshotDir, "app-updates");
      const looks = LOOKS.filter((look) => ["light", "dark", "rtl", "text140"].includes(look.name));
      for (const [index, look] of looks.entries()) {
        const key = index % 2 === 0 ? "Enter" : "Space";
        const packagePath = `/packages/held-${look.name}`;
        await release.offer(session.portal, { packagePath, gate: look.name });
        await showLook(page, session, look);
        await page.locator(".toast").waitFor();
        await page.getByRole("button", { name: "Dismiss notification" }).click();
        // The sections' names follow the language shown: App updates is the seventh.
        await page.locator(".sidebar nav button[data-guide=settings]").click();
        await page.getByRole("navigation", { name: "Settings sections" }).locator("button").nth(6).click();
        const dialog = await startInstall(page, session.portal, packagePath);
        await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "dialog");
        const focusedText = () => page.evaluate(() => document.activeElement?.textContent?.trim());
        for (let press = 0; press < 8 && (await focusedText()) !== "Cancel download"; press += 1) await page.keyboard.press("Tab");
        assert.equal(await focusedText(), "Cancel download", `${look.name}: Tab reaches Cancel download`);
        await shot("dialog-cancel-focused", look);
        await page.keyboard.press(key);
        await dialog.getByRole("alert").filter({ hasText: CANCELLED }).waitFor();
        assert.deepEqual(await leftPackages(packages), [], `${look.name}: ${key} cancelled the download`);
        await page.keyboard.press("Escape");
        await dialog.waitFor({ state: "detached" });
        // The notice behind the dialog tells of a failure: it shows no tick.
        await page.locator(".toast.failed").filter({ hasText: CANCELLED }).waitFor();
        await shot("notice-failed", look);
      }
    } finally {
      await page?.close().catch(() => undefined);
      await session.close();
      await rm(work, { recursive: true, force: true });
    }
  });

  test("the update road against the test host: notice, bounded notes, one install at a time, cancel, unsaved work at the end, the installer", async ({ browser, urls, screenshotDir }) => {
    const folder = join(screenshotDir, "app-updates");
    await mkdir(folder, { recursive: true });
    const work = await mkdtemp(join(tmpdir(), "quorin-e2e-update-"));
    const packages = join(work, "tmp");
    await mkdir(packages);
    // Where the host's save dialogs save, under the name they are offered.
    const saved = join(work, "saved");
    await mkdir(saved);
    const windowLog = join(work, "windows.log");
    const release = await makeTestRelease(work);
    const session = await startSignedInHost({
      env: { QUORIN_HOST_UPDATE_KEY: release.publicKeyFile, QUORIN_HOST_WINDOW_LOG: windowLog, TMPDIR: packages, QUORIN_HOST_DIALOG: saved },
    });
    let page = null;
    try {
      const { portal, host } = session;
      await release.offer(portal, { notes: LONG_NOTES, packagePath: "/packages/held-for-cancel", gate: "cancel" });
      ({ page } = await openWorkspace(browser, urls, session, { colorScheme: "light" }));
      await page.setViewportSize(WIDE);

      // The notice names the release with the first lines of its notes only.
      const toast = page.locator(".toast");
      await toast.filter({ hasText: "KVT 1.0.1 is available." }).waitFor();
      assert.equal(
        await toast.innerText(),
        "KVT 1.0.1 is available. Line 1: steadier backups and faster reports. Line 2: steadier backups and faster reports.… Open Settings → App updates to install.",
      );
      assert.ok((await toast.boundingBox()).height < 120, "the notice stays a few lines high");
      await page.screenshot({ path: join(folder, "notice.png") });
      await page.getByRole("button", { name: "Dismiss notification" }).click();

      // The section checks by itself and shows the notes in a box that scrolls.
      const list = await openAppUpdates(page);
      const notes = list.getByRole("region", { name: "Release notes" });
      await notes.filter({ hasText: "Line 20000:" }).waitFor();
      const box = await notes.evaluate((node) => ({ height: node.clientHeight, scrolled: node.scrollHeight }));
      assert.ok(box.height < 400 && box.scrolled > box.height * 100, `the notes' box is ${box.height} px high for ${box.scrolled} px of notes`);
      assert.ok((await list.boundingBox()).height < 600, "the section keeps its size");
      await notes.focus();
      await page.keyboard.press("PageDown");
      assert.ok((await notes.evaluate((node) => node.scrollTop)) > 0, "the notes scroll by keyboard");
      await shoot(page, folder, "section-light-wide");
      await shoot(page, folder, "section-dark-wide", { theme: "dark" });
      await shoot(page, folder, "section-rtl-wide", { dir: "rtl" });
      await shoot(page, folder, "section-140-wide", { scale: "1.4" });
      await page.setViewportSize(NARROW);
      await shoot(page, folder, "section-140-narrow", { scale: "1.4" });
      await shoot(page, folder, "section-light-narrow");
      await page.setViewportSize(WIDE);

      // One install at a time, whatever page is open; Cancel stops it before anything starts.
      let dialog = await startInstall(page, portal, "/packages/held-for-cancel");
      await shoot(page, folder, "dialog-installing");
      await dialog.getByRole("button", { name: "Close", exact: true }).click();
      await page.locator(".sidebar nav button[data-guide=overview]").click();
      await page.getByRole("heading", { name: "Daily overview" }).waitFor();
      assert.equal(await installAnswer(host), ALREADY);
      await openAppUpdates(page);
      const actions = page.locator(".settings-fields .actions");
      assert.equal(await actions.getByRole("button", { name: "Installing…" }).isDisabled(), true);
      await actions.getByRole("button", { name: "Cancel download" }).click();
      await page.locator(".settings-fields [role=alert]", { hasText: CANCELLED }).waitFor();
      assert.deepEqual(await leftPackages(packages), []);

      // Unsaved request work when the download ends: nothing starts, the package goes.
      await release.offer(portal, { notes: "Faster backups.", packagePath: "/packages/held-for-draft", gate: "draft" });
      await page.getByRole("button", { name: "Check for updates" }).click();
      await page.locator(".settings-update-list").getByText("Faster backups.").waitFor();
      await page.locator(".settings-fields [role=alert]").waitFor({ state: "detached" });
      dialog = await startInstall(page, portal, "/packages/held-for-draft");
      await dialog.getByRole("button", { name: "Close", exact: true }).click();
      await page.keyboard.press("Control+Alt+n");
      const editor = page.getByRole("dialog", { name: "New service request" });
      await editor.getByLabel("Client", { exact: true }).fill("Walk-in caller");
      await until(async () => (await installAnswer(host)) === SAVE_FIRST, "the request draft never reached the native side");
      await portal.open("draft");
      await page.locator(".toast", { hasText: SAVE_FIRST }).waitFor({ state: "attached" });
      assert.deepEqual(await leftPackages(packages), []);
      await editor.getByRole("button", { name: "Cancel" }).click();
      await page.getByRole("dialog", { name: "Discard unsaved request?" }).getByRole("button", { name: "Discard changes" }).click();
      await editor.waitFor({ state: "detached" });
      await page.locator(".settings-fields [role=alert]", { hasText: SAVE_FIRST }).waitFor();
      // The same words come next: the notice shown now must not be taken for the next install's.
      await page.evaluate(() => document.querySelector(".toast button")?.click());
      await page.locator(".toast").waitFor({ state: "detached" });

      // A save dialog left open holds the install the same way; the backup is saved once the owner answers it.
      await release.offer(portal, { packagePath: "/packages/held-for-save", gate: "save" });
      dialog = await startInstall(page, portal, "/packages/held-for-save");
      await dialog.getByRole("button", { name: "Close", exact: true }).click();
      await host.holdDialogs();
      await page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name: "Backups & recovery" }).click();
      await page.getByRole("button", { name: "Export local backup" }).click();
      await until(async () => (await installAnswer(host)) === SAVE_FIRST, "the open save dialog never reached the native side");
      await portal.open("save");
      await page.locator(".toast", { hasText: SAVE_FIRST }).waitFor();
      assert.deepEqual(await leftPackages(packages), []);
      assert.equal(await exits(windowLog), 0);
      await host.openDialogs();
      await page.locator(".toast", { hasText: "Backup Saved" }).waitFor();
      assert.ok(JSON.parse(await readFile(join(saved, "quorin-backup.json"), "utf8")), "the backup was not saved");
      await page.evaluate(() => document.querySelector(".toast button")?.click());
      await page.locator(".toast").waitFor({ state: "detached" });
      await openAppUpdates(page);

      // A settings change made while the package downloads holds the install the same way.
      await release.offer(portal, { packagePath: "/packages/held-for-settings", gate: "settings" });
      await startInstall(page, portal, "/packages/held-for-settings");
      await page.getByRole("dialog", { name: "App updates" }).getByRole("button", { name: "Close", exact: true }).click();
      await page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name: "Business profile" }).click();
      await page.getByLabel("Business name").fill("Lanka Cool Services (new)");
      await until(async () => (await installAnswer(host)) === SAVE_FIRST, "the settings draft never reached the native side");
      await portal.open("settings");
      await page.locator(".toast", { hasText: SAVE_FIRST }).waitFor();
      assert.deepEqual(await leftPackages(packages), []);
      assert.equal(await exits(windowLog), 0);
      await assert.rejects(stat(release.marker), "no installer ran");

      // Agreeing to lose that draft, the next install starts its installer and would end the program.
      await openAppUpdates(page);
      await release.offer(portal, { packagePath: "/packages/served" });
      await page.locator(".settings-fields .actions").getByRole("button", { name: "Download and install" }).click();
      await page.getByRole("dialog", { name: "Install without saving?" }).getByRole("button", { name: "Continue to install" }).click();
      await page.getByRole("dialog", { name: "App updates" }).getByRole("button", { name: "Download and install" }).click();
      await until(async () => (await exits(windowLog)) === 1, "the program was never asked to end");
      await until(() => stat(release.marker).then(() => true, () => false), "the installer never ran");
      const started = (await readFile(release.marker, "utf8")).trim();
      assert.ok(started.startsWith(join(packages, "quorin-kvt-update-")), `the installer ran from ${started}`);
      assert.equal(await readFile(started, "utf8"), await readFile(release.packageFile, "utf8"));
      assert.equal(await installAnswer(host), ALREADY, "nothing else starts while the program ends");
    } finally {
      await page?.close().catch(() => undefined);
      await session.close();
      await rm(work, { recursive: true, force: true });
    }
  });
}
