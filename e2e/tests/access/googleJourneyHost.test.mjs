// A new owner who signs up with Google, against the real backend: the test host
// opens Google's consent address in "the browser" of its own desktop, which goes
// to the fake portal's consent page and back to the host's loopback callback;
// the host exchanges the code at the fake portal. Then the master password, the
// company setup (stored, and synced to the portal under the owner's profile
// token), the workspace, and the offline unlock that needs no setup again.
// Each screen the road swaps in gives its heading the focus, and a logo that is
// not a picture is refused at its box: on the road, and in light, dark, right to
// left and at 140 % on a road of its own (each look reloads the page, and the
// guide is offered only to the first page that asks).
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { openPage } from "../../harness/pages.mjs";
import { startFakePortal } from "../fixtures/fakePortal.mjs";
import { GOOGLE_CLIENT_ID, startGoogleBrowserHost } from "../fixtures/googleBrowserHost.mjs";
import { setMasterPassword, skipTheGuide } from "../fixtures/accessSteps.mjs";
import { focusOnHeading } from "../fixtures/bodyFocus.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
const build = join(repository, process.env.BUILD ?? "build");
const HOST = process.env.QUORIN_TEST_HOST ?? join(build, "tests/host/quorin-test-host");
const PORTAL = process.env.QUORIN_FAKE_PORTAL ?? join(build, "tests/accounts/quorin-fake-portal");

const OWNER = { name: "Kamala Fernando", email: "kamala.fernando@quorin-e2e.org" };
const COMPANY = { name: "Fernando Cooling Works", address: "45 Kandy Road\nKadawatha", phone: "011 234 5678" };
const MASTER = "offline-master-2";
const LOGO_REFUSED = "Choose a PNG, JPEG or WebP image up to 1.8 MB.";
const BROWSER_WAIT_MS = 5000;

const pkceChallenge = (verifier) => createHash("sha256").update(verifier).digest("base64url");

/** The focused element's id, invalid mark and the text of what describes it. */
const focusedField = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    const described = (active?.getAttribute("aria-describedby") ?? "").split(/\s+/).filter(Boolean);
    return { id: active?.id, invalid: active?.getAttribute("aria-invalid") ?? null, description: described.map((id) => document.getElementById(id)?.textContent?.trim()).join(" ") };
  });

/** A logo that is not a picture is refused at its box, which the choice of another file unmarks; `shot` is taken while refused. */
async function refuseLogo(page, shot, where = "") {
  const logo = page.locator("#company-setup-logo");
  await logo.setInputFiles({ name: "logo.txt", mimeType: "text/plain", buffer: Buffer.from("not a picture") });
  await page.waitForFunction(() => document.activeElement?.id === "company-setup-logo");
  assert.deepEqual(await focusedField(page), { id: "company-setup-logo", invalid: "true", description: LOGO_REFUSED }, where);
  await shot();
  await logo.setInputFiles([]);
  await page.waitForFunction(() => document.activeElement?.getAttribute("aria-invalid") === null);
  assert.deepEqual(await focusedField(page), { id: "company-setup-logo", invalid: null, description: "" }, where);
}

const REFUSAL_LOOKS = LOOKS.filter((look) => ["light", "dark", "rtl", "text140"].includes(look.name));

/** The host's routes as a look is stored through them: the stored workspace, and a route called with its body. */
function routesOf(host) {
  const call = async (path, body = null) => {
    const answer = await host.invoke("api_call", { path, body });
    if (!answer.ok) throw new Error(`${path}: ${answer.error}`);
    return answer.value;
  };
  return { host: { workspace: () => call("workspace"), api: call } };
}

/** The company profile in each look of the refusal table, its logo refused there. */
async function refuseLogoInEveryLook(page, host, screenshotDir) {
  const shoot = await lookShooter(page, screenshotDir, "refusal-table");
  for (const look of REFUSAL_LOOKS) {
    await showLook(page, routesOf(host), look, ".access-page");
    await page.getByRole("heading", { name: "Company profile" }).waitFor();
    await refuseLogo(page, () => shoot("company-setup-logo", look), `company-setup-logo, ${look.name}`);
  }
}

async function setUpCompany(page, shot) {
  await page.getByRole("heading", { name: "Company profile" }).waitFor();
  await focusOnHeading(page, "Company profile");
  await refuseLogo(page, () => shot("journey-google-logo-refused"));
  assert.equal(await page.getByRole("textbox", { name: "Company name" }).inputValue(), "My service business");
  await page.getByRole("textbox", { name: "Company name" }).fill(`  ${COMPANY.name}  `);
  await page.getByRole("textbox", { name: "Business address" }).fill(COMPANY.address);
  await page.getByRole("textbox", { name: "Contact number" }).fill(COMPANY.phone);
  await shot("journey-google-company-setup");
  await page.getByRole("button", { name: "Save and continue" }).click();
}

/** The browser's visits, once it has written down its first (it may finish just after the host answered it). */
async function browserVisits(host) {
  const deadline = Date.now() + BROWSER_WAIT_MS;
  for (;;) {
    const visits = await host.browserVisits();
    if (visits.length > 0 || Date.now() > deadline) return visits;
    await new Promise((done) => setTimeout(done, 100));
  }
}

/** The one visit of the browser: Google's address as the host built it, and the host's page after the callback. */
async function checkBrowserVisit(host) {
  const visits = await browserVisits(host);
  assert.equal(visits.length, 1, JSON.stringify(visits));
  const [visit] = visits;
  const opened = new URL(visit.opened);
  assert.equal(`${opened.origin}${opened.pathname}`, "https://accounts.google.com/o/oauth2/v2/auth");
  const parameters = Object.fromEntries(opened.searchParams);
  assert.equal(parameters.client_id, GOOGLE_CLIENT_ID);
  assert.equal(parameters.scope, "openid email profile");
  assert.equal(parameters.code_challenge_method, "S256");
  assert.match(parameters.redirect_uri, /^http:\/\/127\.0\.0\.1:\d+\/api\/google\/callback$/);
  assert.equal(parameters.login_hint, undefined, "nobody owns this computer yet");
  assert.equal(visit.callback?.status, 200, JSON.stringify(visit));
  assert.match(visit.callback.body, /Your Google sign-in is complete\./);
  return { parameters, resultPage: visit.callback.body };
}

/** The page the host showed in the browser tab after the callback. */
async function showBrowserTab(browser, html, path) {
  const tab = await browser.context.newPage();
  try {
    await tab.emulateMedia({ reducedMotion: "reduce" });
    await tab.setContent(html);
    await tab.screenshot({ path });
  } finally {
    await tab.close();
  }
}

/** What the fake portal heard: one exchange with the attempt's verifier, one accepted profile under a profile token. */
async function checkPortal(portal, parameters) {
  const { requests, syncedProfiles } = await portal.report();
  const exchanges = requests.filter((request) => request.path === "/api/kvt/auth/google/exchange");
  assert.equal(exchanges.length, 1);
  const exchange = exchanges[0].body;
  assert.equal(pkceChallenge(exchange.codeVerifier), parameters.code_challenge);
  assert.equal(exchange.redirectUri, parameters.redirect_uri);
  assert.equal(exchange.clientId, GOOGLE_CLIENT_ID);
  assert.deepEqual(Object.keys(exchange.device).sort(), ["appVersion", "installationId", "mode", "platform"]);

  const syncs = requests.filter((request) => request.path === "/api/kvt/profile");
  assert.equal(syncs.length, 1);
  assert.match(syncs[0].authorization, /^Bearer pt-[0-9a-f]+$/);
  assert.deepEqual(syncedProfiles, [
    {
      name: COMPANY.name,
      address: COMPANY.address,
      phone: "+94112345678",
      logo: "",
      installationId: exchange.device.installationId,
    },
  ]);
}

/** Runs `road` on a page of a Google host whose fake portal knows the owner's Google account; closes all three after. */
async function onGoogleHost(browser, urls, road) {
  const portal = await startFakePortal(PORTAL, [], { google: OWNER });
  let host = null;
  let page = null;
  try {
    host = await startGoogleBrowserHost(HOST, portal.line);
    const opened = await openPage(browser.context, `${urls.interface}/`, { backend: host, reducedMotion: "reduce" });
    page = opened.page;
    await road({ portal, host, page });
    assert.deepEqual(opened.problems(), []);
  } finally {
    await page?.close().catch(() => undefined);
    await host?.close();
    await portal.close();
  }
}

export function register(test) {
  test("against the test host and the fake portal: Google sign-up through the browser, master password, company setup synced to the portal, workspace, offline unlock", ({ browser, urls, screenshotDir }) =>
    onGoogleHost(browser, urls, async ({ portal, host, page }) => {
      const shot = (name) => page.screenshot({ path: join(screenshotDir, `${name}.png`) });

      await page.getByRole("button", { name: "Continue with Google" }).waitFor();
      await shot("journey-google-sign-in");
      await page.getByRole("button", { name: "Continue with Google" }).click();
      await page.getByText("Complete Google sign-in in your browser, then return here.").waitFor();
      await shot("journey-google-waiting");
      await page.getByRole("heading", { name: "Create your offline Master Password" }).waitFor();
      await focusOnHeading(page, "Create your offline Master Password");
      await shot("journey-google-master-password");
      await setMasterPassword(page, MASTER);
      const { parameters, resultPage } = await checkBrowserVisit(host);
      await showBrowserTab(browser, resultPage, join(screenshotDir, "journey-google-browser-result.png"));
      await setUpCompany(page, shot);
      await skipTheGuide(page);

      await page.getByRole("heading", { name: "Daily overview" }).waitFor();
      await focusOnHeading(page, "Daily overview");
      assert.match(await page.locator(".workspace-card").textContent(), new RegExp(COMPANY.name));
      await shot("journey-google-workspace");
      await checkPortal(portal, parameters);

      await page.locator(".topbar").getByRole("button", { name: "Sign out" }).click();
      await page.getByRole("button", { name: "Unlock workspace" }).waitFor();
      await focusOnHeading(page, await page.locator("#sign-in-title").textContent());
      assert.equal(await page.getByLabel("Owner email address").inputValue(), OWNER.email);
      await portal.close();
      await page.getByLabel("Master password", { exact: true }).fill(MASTER);
      await page.getByRole("button", { name: "Unlock workspace" }).click();
      await page.getByRole("heading", { name: "Daily overview" }).waitFor();
      await focusOnHeading(page, "Daily overview");
      assert.match(await page.locator(".workspace-card").textContent(), new RegExp(COMPANY.name));
      await shot("journey-google-unlocked-offline");
    }),
  );

  test("refusal table, against the test host and the fake portal: a Google-created workspace's company profile refuses a logo that is not a picture at its box in every look", ({ browser, urls, screenshotDir }) =>
    onGoogleHost(browser, urls, async ({ host, page }) => {
      await page.getByRole("button", { name: "Continue with Google" }).click();
      await page.getByRole("heading", { name: "Create your offline Master Password" }).waitFor();
      await setMasterPassword(page, MASTER);
      await page.getByRole("heading", { name: "Company profile" }).waitFor();
      await refuseLogoInEveryLook(page, host, screenshotDir);
    }),
  );
}
