// The owner's first day against the real backend: the test host on a fresh data
// folder, its portal calls going to the fake portal on loopback. Sign-up, the
// master password, the workspace frame, sign-out, the offline unlock with the
// master password alone, and the native refusals of a wrong password and of
// the lockout. A sign-up refused for its contact number hands the focus to the
// number, tied to the message.
import assert from "node:assert/strict";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { openPage } from "../../harness/pages.mjs";
import { startTestHost } from "../../harness/testHost.mjs";
import { focusOnHeading } from "../fixtures/bodyFocus.mjs";
import { startFakePortal } from "../fixtures/fakePortal.mjs";
import { alertText, setMasterPassword, skipTheGuide, walkTheWorkspace } from "../fixtures/accessSteps.mjs";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
const build = join(repository, process.env.BUILD ?? "build");
const HOST = process.env.QUORIN_TEST_HOST ?? join(build, "tests/host/quorin-test-host");
const PORTAL = process.env.QUORIN_FAKE_PORTAL ?? join(build, "tests/accounts/quorin-fake-portal");

const OWNER = { name: "Nimal Perera", email: "owner@quorin-e2e.org", business: "Lanka Cool Services" };
const PORTAL_PASSWORD = "portal-pass-1";
const MASTER = "offline-master-1";
const WRONG_BEFORE_LOCKOUT = 5;

/** The host on a data folder of its own (its per-user folders inside), pointed at the portal. */
async function startHostOn(portalLine) {
  const folder = await mkdtemp(join(tmpdir(), "quorin-journey-host-"));
  const host = startTestHost(HOST, [], {
    env: { ...process.env, QUORIN_DATA_DIR: folder, XDG_DATA_HOME: join(folder, "user-data"), QUORIN_HOST_PORTAL: portalLine },
  });
  const calls = [];
  return {
    calls,
    invoke(cmd, args) {
      calls.push({ cmd, args });
      return host.invoke(cmd, args);
    },
    async close() {
      await host.close();
      await rm(folder, { recursive: true, force: true });
    },
  };
}

async function unlock(page, password) {
  await page.getByLabel("Master password", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Unlock workspace" }).click();
  await page.getByRole("button", { name: "Unlock workspace" }).waitFor();
  return alertText(page);
}

/** The focused field's invalid mark and the text of what describes it. */
function refusedField(page) {
  return page.evaluate(() => {
    const active = document.activeElement;
    const described = (active?.getAttribute("aria-describedby") ?? "").split(/\s+/).filter(Boolean);
    return { invalid: active?.getAttribute("aria-invalid") ?? null, description: described.map((id) => document.getElementById(id)?.textContent?.trim()).join(" ") };
  });
}

async function signUp(page, backend, shot) {
  await page.getByRole("button", { name: "Sign up" }).click();
  await page.getByLabel("Your full name").fill(OWNER.name);
  await page.getByLabel("Business name").fill(OWNER.business);
  await page.getByLabel("Business type").fill("HVAC");
  await page.getByLabel("Email address").fill(OWNER.email);
  await page.getByLabel("Portal password").fill(PORTAL_PASSWORD);
  await page.getByLabel("Confirm password").fill(PORTAL_PASSWORD);

  // An impossible contact number, refused by keyboard twice: the number's box takes the focus, marked and described by the message.
  const contact = page.getByLabel("Contact number (optional)");
  await contact.fill("12");
  for (const press of ["first", "second"]) {
    await page.getByRole("button", { name: "Create owner account" }).focus();
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.activeElement?.getAttribute("name") === "contactNumber");
    assert.deepEqual(await refusedField(page), { invalid: "true", description: "Enter a valid contact number, including the area code." }, `after the ${press} press`);
  }
  await shot("journey-sign-up-contact-refused");
  await contact.fill("077 123 4567");
  assert.deepEqual(await refusedField(page), { invalid: null, description: "" }, "an edit takes the message and its tie away");

  await page.getByLabel("Email address").fill("owner@");
  await page.getByRole("button", { name: "Create owner account" }).click();
  const guard = page.locator(".text-validation-toast");
  assert.equal((await guard.locator("span").textContent()).trim(), "Enter A Valid Email Address.");
  await shot("journey-sign-up-invalid-email");
  assert.ok(!backend.calls.some((call) => call.args?.path === "register"), "a refused e-mail is never sent");

  await page.getByLabel("Email address").fill(` ${OWNER.email.toUpperCase()} `);
  assert.equal(await guard.count(), 0);
  await shot("journey-sign-up");
  await page.getByRole("button", { name: "Create owner account" }).click();
  await page.getByRole("heading", { name: "Create your offline Master Password" }).waitFor();
  assert.deepEqual(backend.calls.find((call) => call.args?.path === "register").args.body, {
    name: OWNER.name,
    businessName: OWNER.business,
    businessType: "HVAC",
    email: OWNER.email,
    password: PORTAL_PASSWORD,
    confirm: PORTAL_PASSWORD,
    phone: "+94771234567",
  });
}

export function register(test) {
  test("against the test host and the fake portal: sign up, master password, workspace, sign out, offline unlock, refusals and lockout", async ({ browser, urls, screenshotDir }) => {
    const portal = await startFakePortal(PORTAL);
    let host = null;
    let page = null;
    try {
      host = await startHostOn(portal.line);
      const opened = await openPage(browser.context, `${urls.interface}/`, { backend: host, reducedMotion: "reduce" });
      page = opened.page;
      const shot = (name) => page.screenshot({ path: join(screenshotDir, `${name}.png`) });

      await page.getByRole("button", { name: "Continue with Google" }).waitFor();
      await shot("journey-sign-in");
      await signUp(page, host, shot);
      await page.getByRole("heading", { name: "Create your offline Master Password" }).waitFor();
      await focusOnHeading(page, "Create your offline Master Password");
      await shot("journey-master-password");
      await setMasterPassword(page, MASTER);
      await skipTheGuide(page);
      await focusOnHeading(page, "Daily overview");
      await walkTheWorkspace(page, shot, OWNER.business, "journey-");

      await page.locator(".topbar").getByRole("button", { name: "Sign out" }).click();
      await page.getByRole("button", { name: "Unlock workspace" }).waitFor();
      await focusOnHeading(page, await page.locator("#sign-in-title").textContent());
      const ownerEmail = page.getByLabel("Owner email address");
      assert.equal(await ownerEmail.inputValue(), OWNER.email);
      assert.equal(await ownerEmail.getAttribute("readonly"), "");
      await shot("journey-unlock");

      // From here on the portal is gone: the master password alone opens the workspace.
      await portal.close();
      await page.getByLabel("Master password", { exact: true }).fill(MASTER);
      await page.getByRole("button", { name: "Unlock workspace" }).click();
      await page.getByRole("heading", { name: "Daily overview" }).waitFor();
      await focusOnHeading(page, "Daily overview");
      assert.match(await page.locator(".workspace-card").textContent(), new RegExp(OWNER.business));
      await shot("journey-unlocked-offline");

      await page.locator(".topbar").getByRole("button", { name: "Sign out" }).click();
      assert.equal(await unlock(page, "not-the-master"), "Master password is incorrect.");
      await shot("journey-unlock-refused");
      for (let attempt = 2; attempt <= WRONG_BEFORE_LOCKOUT; attempt += 1) {
        assert.equal(await unlock(page, `wrong-${attempt}`), "Master password is incorrect.");
      }
      assert.equal(await unlock(page, MASTER), "Too many attempts. Wait 30 seconds and try again.");
      await shot("journey-locked-out");
      assert.deepEqual(opened.problems(), []);
    } finally {
      await page?.close().catch(() => undefined);
      await host?.close();
      await portal.close();
    }
  });
}
