// Sign-up, onboarding, the workspace frame, sign-out and the master-password
// unlock with its refusals, in the built interface.
import assert from "node:assert/strict";
import { join } from "node:path";
import { openPage } from "../../harness/pages.mjs";
import { createAccountBackend } from "../fixtures/accountBackend.mjs";
import { alertText, setMasterPassword, walkTheWorkspace } from "../fixtures/accessSteps.mjs";

const OWNER = { name: "Nimal Perera", email: "owner@lanka-cool.lk", business: "Lanka Cool Services" };
const MASTER = "offline-master-1";

async function openInterface({ browser, urls }, backend) {
  return openPage(browser.context, `${urls.interface}/`, { backend, reducedMotion: "reduce" });
}

const shooter = (page, screenshotDir) => (name) => page.screenshot({ path: join(screenshotDir, `${name}.png`) });

async function unlock(page, password) {
  await page.getByLabel("Master password", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Unlock workspace" }).click();
}

export function register(test) {
  test("sign up, set the master password, sign out and unlock offline, refused when wrong and when locked out", async (context) => {
    const backend = await createAccountBackend();
    const { page, problems } = await openInterface(context, backend);
    const shot = shooter(page, context.screenshotDir);
    try {
      await page.getByRole("button", { name: "Continue with Google" }).waitFor();
      await shot("access-sign-in");

      await page.getByRole("button", { name: "Sign up" }).click();
      await page.getByLabel("Your full name").fill(OWNER.name);
      await page.getByLabel("Business name").fill(OWNER.business);
      await page.getByLabel("Business type").fill("HVAC");
      await page.getByLabel("Contact number (optional)").fill("077 123 4567");
      await page.getByLabel("Email address").fill("owner@");
      await page.getByLabel("Portal password").fill("portal-pass-1");
      await page.getByLabel("Confirm password").fill("portal-pass-1");
      await page.getByRole("button", { name: "Create owner account" }).click();
      const guard = page.locator(".text-validation-toast");
      assert.equal((await guard.locator("span").textContent()).trim(), "Enter A Valid Email Address.");
      await shot("access-sign-up-invalid-email");
      assert.ok(!backend.paths().includes("register"), "a refused e-mail is never sent");

      await page.getByLabel("Email address").fill(` ${OWNER.email.toUpperCase()} `);
      assert.equal(await guard.count(), 0);
      await page.getByRole("button", { name: "Create owner account" }).click();
      await page.getByRole("heading", { name: "Create your offline Master Password" }).waitFor();
      assert.deepEqual(backend.calls.find((call) => call.path === "register").body, {
        name: OWNER.name,
        businessName: OWNER.business,
        businessType: "HVAC",
        email: OWNER.email,
        password: "portal-pass-1",
        confirm: "portal-pass-1",
        phone: "+94771234567",
      });
      for (const [width, height] of [[1440, 900], [900, 700]]) {
        await page.setViewportSize({ width, height });
        const wide = await page.evaluate(() => [document.documentElement.scrollWidth, document.querySelector(".auth-form-side").scrollWidth]);
        assert.deepEqual(wide, [width, width], `the master-password screen fits a ${width}-pixel window`);
      }
      await shot("access-master-password");
      await setMasterPassword(page, MASTER);

      await walkTheWorkspace(page, shot, OWNER.business);

      await page.locator(".topbar").getByRole("button", { name: "Sign out" }).click();
      await page.getByRole("button", { name: "Unlock workspace" }).waitFor();
      const ownerEmail = page.getByLabel("Owner email address");
      assert.equal(await ownerEmail.inputValue(), OWNER.email);
      assert.equal(await ownerEmail.getAttribute("readonly"), "");
      await shot("access-unlock");

      const portalCallsBefore = backend.portalCalls.length;
      await unlock(page, "not-the-master");
      assert.equal(await alertText(page), "Master password is incorrect.");
      await shot("access-unlock-refused");
      for (let attempt = 2; attempt <= 5; attempt += 1) {
        await unlock(page, `wrong-${attempt}`);
        await page.getByRole("button", { name: "Unlock workspace" }).waitFor();
        assert.equal(await alertText(page), "Master password is incorrect.");
      }
      await unlock(page, MASTER);
      await page.getByRole("button", { name: "Unlock workspace" }).waitFor();
      assert.equal(await alertText(page), "Too many attempts. Wait 30 seconds and try again.");
      await shot("access-locked-out");

      backend.advance(30_001);
      await unlock(page, MASTER);
      await page.getByRole("heading", { name: "Daily overview" }).waitFor();
      assert.equal(backend.portalCalls.length, portalCallsBefore, "the master password opens the workspace without the portal");
      assert.deepEqual(problems(), []);
    } finally {
      await page.close();
    }
  });

  test("Google sign-up goes through the master password and the company setup to the workspace", async (context) => {
    const backend = await createAccountBackend({ googleUser: { email: OWNER.email, name: OWNER.name } });
    const { page, problems } = await openInterface(context, backend);
    const shot = shooter(page, context.screenshotDir);
    try {
      await page.getByRole("button", { name: "Continue with Google" }).click();
      await page.getByText("Complete Google sign-in in your browser, then return here.").waitFor();
      await shot("access-google-waiting");
      await setMasterPassword(page, MASTER);

      await page.getByRole("heading", { name: "Company profile" }).waitFor();
      assert.equal(await page.getByRole("textbox", { name: "Company name" }).inputValue(), "My service business");
      await page.getByRole("textbox", { name: "Company name" }).fill("  Lanka Cool Services  ");
      await page.getByRole("textbox", { name: "Business address" }).fill("12 Galle Road\nColombo 03");
      await page.getByRole("textbox", { name: "Contact number" }).fill("011 234 5678");
      await shot("access-company-setup");
      await page.getByRole("button", { name: "Save and continue" }).click();

      await page.getByRole("heading", { name: "Daily overview" }).waitFor();
      assert.deepEqual(backend.calls.find((call) => call.path === "company/setup").body, {
        name: "Lanka Cool Services",
        address: "12 Galle Road\nColombo 03",
        phone: "+94112345678",
        logo: "",
      });
      assert.match(await page.locator(".workspace-card").textContent(), /Lanka Cool Services/);
      assert.deepEqual(problems(), []);
    } finally {
      await page.close();
    }
  });

  test("the start-up splash shows until the first answer, then the sign-in screen", async (context) => {
    const backend = await createAccountBackend({ googleUser: { email: OWNER.email, name: OWNER.name } });
    let release = () => undefined;
    const held = new Promise((resolve) => (release = resolve));
    const answer = backend.invoke.bind(backend);
    const slowStart = {
      ...backend,
      async invoke(cmd, args) {
        if (cmd === "api_call" && args?.path === "workspace") await held;
        return answer(cmd, args);
      },
    };
    const { page, problems } = await openInterface(context, slowStart);
    const shot = shooter(page, context.screenshotDir);
    try {
      await page.locator(".startup-splash").waitFor();
      await shot("startup-loading");
      release();
      await page.getByRole("button", { name: "Continue with Google" }).waitFor();
      assert.deepEqual(problems(), []);
    } finally {
      await page.close();
    }
  });
}
