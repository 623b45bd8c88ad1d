// The sign-in screen's refusals by keyboard against the test host and the fake
// portal, in light and dark: a wrong portal password and an address the portal
// already holds give the field they speak of the focus, marked and described
// by the message, until it is edited; an e-mail address without its domain is
// described by the guard's message; the focus never falls to the page body.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openPage } from "../../harness/pages.mjs";
import { startTestHost } from "../../harness/testHost.mjs";
import { startFakePortal } from "../fixtures/fakePortal.mjs";
import { HOST, PORTAL } from "../fixtures/signedInHost.mjs";

const OWNER = { name: "Nimal Perera", email: "owner@quorin-e2e.org", password: "portal-pass-1" };

/** The focused control's id, its invalid mark and the text of what describes it; "body" when nothing has the focus. */
const refusedField = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return "body";
    const described = (active.getAttribute("aria-describedby") ?? "").split(/\s+/).filter(Boolean);
    return {
      id: active.id,
      invalid: active.getAttribute("aria-invalid"),
      description: described.map((id) => document.getElementById(id)?.textContent?.trim()).join(" "),
    };
  });

/** Presses the form's submit button by keyboard and waits for the sign-in to end. */
async function submitByKeyboard(page) {
  const submit = page.locator("button.auth-submit");
  await submit.focus();
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.querySelector("button.auth-submit")?.disabled);
}

export function register(test) {
  test("sign-in refusals: a wrong password and a taken address give their field the focus, marked and described, in light and dark", async ({ browser, urls, screenshotDir }) => {
    const portal = await startFakePortal(PORTAL, [OWNER]);
    const folder = await mkdtemp(join(tmpdir(), "quorin-refusal-host-"));
    const host = startTestHost(HOST, [], {
      env: { ...process.env, QUORIN_DATA_DIR: folder, XDG_DATA_HOME: join(folder, "user-data"), QUORIN_HOST_PORTAL: portal.line },
    });
    const shots = join(screenshotDir, "refusals");
    await mkdir(shots, { recursive: true });
    let page = null;
    try {
      const opened = await openPage(browser.context, `${urls.interface}/`, { backend: host, reducedMotion: "reduce" });
      page = opened.page;
      const email = page.getByLabel("Email address");
      const password = page.getByLabel("Portal password");
      for (const theme of ["Light", "Dark"]) {
        const shot = (name) => page.screenshot({ path: join(shots, `${name}-${theme.toLowerCase()}.png`) });
        await page.getByRole("group", { name: "Appearance" }).getByRole("button", { name: theme }).click();
        await page.getByRole("button", { name: "Sign in", exact: true }).click();

        await email.fill(OWNER.email);
        await password.fill("not-the-password");
        await submitByKeyboard(page);
        assert.deepEqual(await refusedField(page), { id: "sign-in-password", invalid: "true", description: "Invalid email or password." }, theme);
        await shot("sign-in-wrong-password");
        await page.keyboard.type("x");
        assert.deepEqual(await refusedField(page), { id: "sign-in-password", invalid: null, description: "" }, `${theme}: typing lets the refusal go`);

        // A second refusal of the same kind is said again, on the same field.
        await submitByKeyboard(page);
        assert.deepEqual(await refusedField(page), { id: "sign-in-password", invalid: "true", description: "Invalid email or password." }, `${theme}: again`);

        // An address without its domain: the guard's message describes the box.
        await email.fill("owner@");
        await submitByKeyboard(page);
        await page.waitForFunction(() => document.activeElement?.id === "sign-in-email");
        assert.deepEqual(await refusedField(page), { id: "sign-in-email", invalid: "true", description: "Enter A Valid Email Address." }, theme);
        await shot("sign-in-malformed-email");

        await page.getByRole("button", { name: "Sign up", exact: true }).click();
        await page.getByLabel("Your full name").fill(OWNER.name);
        await page.getByLabel("Business name").fill("Lanka Cool Services");
        await page.getByLabel("Business type").fill("HVAC");
        await email.fill(OWNER.email);
        await password.fill("another-pass-2");
        await page.getByLabel("Confirm password").fill("another-pass-2");
        await submitByKeyboard(page);
        assert.deepEqual(await refusedField(page), { id: "sign-in-email", invalid: "true", description: "An account with this email already exists." }, theme);
        await shot("sign-up-taken-address");
        await page.keyboard.press("End");
        await page.keyboard.type(".lk");
        assert.deepEqual(await refusedField(page), { id: "sign-in-email", invalid: null, description: "" }, `${theme}: typing lets the refusal go`);
      }
      assert.deepEqual(opened.problems(), []);
    } finally {
      await page?.close().catch(() => undefined);
      await host.close();
      await portal.close();
      await rm(folder, { recursive: true, force: true });
    }
  });
}
