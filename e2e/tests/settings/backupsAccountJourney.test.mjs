// The backups and account sections against the real backend: a manual copy and
// an export checked as files, a restore that brings back a deleted client, a
// new backup folder chosen through the folder dialog, the password change's
// lockout and the question before signing out with an unsaved draft.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdir, mkdtemp, readdir, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";

const CLIENT = { id: "client-kept", number: "CLT-0001", name: "Ceylon Cool Traders", phone: "+94771112223", mobile: "+94771112223", addressLine1: "12 Lake Rd", city: "Kandy" };
const WRONG_BEFORE_LOCKOUT = 5;

/** A backup file as Python's JSON reader sees it: format, reason, business name and client names. */
function readBackupFile(path) {
  const script =
    "import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8')); s=d['state'];" +
    "print(json.dumps([d['format'], d.get('reason'), s['settings']['name'], [c['name'] for c in s['clients']]]))";
  return JSON.parse(execFileSync("python3", ["-c", script, path], { encoding: "utf-8" }));
}

/** Starts the signed-in host with every save and folder dialog answering `folder`. */
async function startWithDialogsIn(folder) {
  const previous = process.env.QUORIN_HOST_DIALOG;
  process.env.QUORIN_HOST_DIALOG = folder;
  try {
    return await startSignedInHost({ seed: (state) => ({ ...state, clients: [CLIENT] }) });
  } finally {
    if (previous === undefined) delete process.env.QUORIN_HOST_DIALOG;
    else process.env.QUORIN_HOST_DIALOG = previous;
  }
}

async function showSection(page, name) {
  await page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name }).click();
  await page.locator("#settings-section-title", { hasText: name }).waitFor();
}

async function changePassword(page, current, password, confirm = password) {
  const form = page.locator(".settings-password");
  await form.getByLabel("Current password").fill(current);
  await form.getByLabel("New password", { exact: true }).fill(password);
  await form.getByLabel("Confirm new password").fill(confirm);
  await form.getByRole("button", { name: "Change password" }).click();
  await form.getByRole("button", { name: "Change password" }).waitFor();
  return (await form.locator(".error, .success").textContent()).trim();
}

export function register(test) {
  test("settings backups and account against the test host: back up now, export, restore a deleted client, another folder, password lockout, sign-out question", async ({ browser, urls, screenshotDir }) => {
    const folder = join(screenshotDir, "settings");
    await mkdir(folder, { recursive: true });
    const dialogs = await mkdtemp(join(tmpdir(), "quorin-settings-dialogs-"));
    const session = await startWithDialogsIn(dialogs);
    let page = null;
    try {
      ({ page } = await openWorkspace(browser, urls, session));
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = (name) => page.screenshot({ path: join(folder, `${name}.png`) });
      const toast = (text) => page.locator(".toast").getByText(text, { exact: true }).waitFor();
      await page.locator(".sidebar nav button[data-guide=settings]").click();
      await showSection(page, "Backups & recovery");
      await page.locator(".backup-health").waitFor();

      await page.getByRole("button", { name: "Back up now" }).click();
      await toast("Workspace Backup Saved");
      const status = await session.host.api("backups/status");
      assert.deepEqual(readBackupFile(join(status.folder, status.copies[0].name)), ["quorin-kvt", "manual", "My service business", [CLIENT.name]]);
      await page.locator(".backup-copies").waitFor();
      await page.locator(".backup-copies-heading").scrollIntoViewIfNeeded();
      await shot("backups-after-run");

      await page.getByRole("button", { name: "Export local backup" }).click();
      await toast("Backup Saved");
      const exported = join(dialogs, "quorin-backup.json");
      assert.deepEqual(readBackupFile(exported), ["quorin-kvt", null, "My service business", [CLIENT.name]]);

      const { state } = await session.host.workspace();
      await session.host.api("db/commit-state", { state: { ...state, clients: [] } });
      await page.getByLabel("Restore backup file").setInputFiles(exported);
      const question = page.getByRole("dialog", { name: "Replace this workspace?" });
      await question.waitFor();
      const restore = question.getByRole("button", { name: "Restore backup" });
      assert.equal(await restore.isDisabled(), true, "nothing is restored before the box is ticked");
      await question.getByLabel("I have kept a backup and want to replace this workspace.").check();
      await shot("backups-restore-question");
      await restore.click();
      await question.waitFor({ state: "detached" });
      await toast("Backup restored.");
      assert.deepEqual((await session.host.workspace()).state.clients.map((client) => client.name), [CLIENT.name]);

      await page.getByRole("button", { name: "Choose another folder…" }).click();
      await toast("Backup Preferences Saved");
      const businessFolder = join(dialogs, (await session.host.workspace()).id);
      assert.match(await page.locator(".backup-folder code").textContent(), new RegExp(businessFolder));
      const copies = (await readdir(businessFolder)).filter((name) => name.endsWith(".json"));
      assert.equal(copies.length, 1, "the new folder gets its first copy at once");
      assert.equal(await page.locator(".backup-copies-heading span").textContent(), "1 copies");
      await page.locator(".backup-copies").getByRole("button", { name: "Restore" }).click();
      assert.equal(await question.getByRole("checkbox").isChecked(), false);
      await question.getByRole("button", { name: "Cancel" }).click();
      await page.getByLabel("Copies to keep").fill("");
      await page.getByRole("button", { name: "Save backup preferences" }).click();
      assert.equal(await page.locator(".automatic-backups .error").textContent(), "Choose A Backup Frequency And Keep Between 1 And 100 Copies.");
      assert.equal((await session.host.api("backups/status")).keep, 30, "a refused keep changes nothing");

      await showSection(page, "Account & security");
      const passwordCalls = () => session.host.calls.filter((call) => call.args?.path === "password").length;
      assert.equal(await changePassword(page, "offline-master-1", "new-master-22", "new-master-23"),
        "Enter your current password and matching new passwords of at least eight characters.");
      assert.equal(passwordCalls(), 0);
      for (let attempt = 1; attempt <= WRONG_BEFORE_LOCKOUT; attempt += 1) {
        assert.equal(await changePassword(page, `wrong-${attempt}`, "new-master-22"), "Current master password is incorrect.");
      }
      assert.equal(await changePassword(page, "offline-master-1", "new-master-22"), "Too many attempts. Wait 30 seconds and try again.");
      await shot("account-locked-out");

      await showSection(page, "Business profile");
      await page.getByLabel("Business name").fill("A draft name");
      await showSection(page, "Account & security");
      await page.locator(".settings-sign-out").getByRole("button", { name: "Sign out" }).click();
      const signOut = page.getByRole("dialog", { name: "Sign out without saving?" });
      await shot("account-sign-out-question");
      await signOut.getByRole("button", { name: "Keep editing" }).click();
      await signOut.waitFor({ state: "detached" });
      await page.locator(".settings-sign-out").getByRole("button", { name: "Sign out" }).click();
      await signOut.getByRole("button", { name: "Sign out" }).click();
      await page.getByRole("button", { name: "Unlock workspace" }).waitFor();
      assert.equal((await session.host.workspace().catch(() => null))?.state?.settings?.name ?? "signed out", "signed out");
    } finally {
      await page?.close().catch(() => undefined);
      await session.close();
      await rm(dialogs, { recursive: true, force: true });
    }
  });
}
