// The sign-in screen against the real command table and backend (the test host):
// the device status comes from the store, and the native side's refusals reach
// the screen as they are. The host's portal is a closed loopback port.
import assert from "node:assert/strict";
import { copyFile, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { openPage } from "../../harness/pages.mjs";
import { startTestHost } from "../../harness/testHost.mjs";
import { alertText } from "../fixtures/accessSteps.mjs";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
const HOST = process.env.QUORIN_TEST_HOST ?? join(repository, process.env.BUILD ?? "build", "tests/host/quorin-test-host");
const UNREACHABLE_PORTAL = { base: "https://127.0.0.1:9", googleClientId: "" };

/** The host, copied beside a portal configuration of its own (the program reads it from its own folder). */
async function startHostWithPortal(portal) {
  const folder = await mkdtemp(join(tmpdir(), "quorin-access-host-"));
  const executable = join(folder, "quorin-test-host");
  await copyFile(HOST, executable);
  await writeFile(join(folder, "portal-config.json"), JSON.stringify(portal));
  const host = startTestHost(executable, [], { env: { ...process.env, QUORIN_DATA_DIR: "" } });
  return {
    ...host,
    async close() {
      await host.close();
      await rm(folder, { recursive: true, force: true });
    },
  };
}

export function register(test) {
  test("the sign-in screen shows the test host's own refusals as they come", async ({ browser, urls, screenshotDir }) => {
    const host = await startHostWithPortal(UNREACHABLE_PORTAL);
    const { page, problems } = await openPage(browser.context, `${urls.interface}/`, { backend: host, reducedMotion: "reduce" });
    try {
      await page.getByText("or continue with email").waitFor();
      await page.getByLabel("Email address").fill("owner@lanka-cool.lk");
      await page.getByLabel("Portal password").fill("portal-pass-1");
      await page.getByRole("button", { name: "Sign in to workspace" }).click();
      assert.equal(await alertText(page), "Unable to reach the Quorin portal. Check your connection and try again.");
      await page.screenshot({ path: join(screenshotDir, "host-portal-unreachable.png") });

      await page.getByRole("button", { name: "Continue with Google" }).click();
      await page.getByRole("button", { name: "Continue with Google" }).waitFor();
      assert.equal(await alertText(page), "Google Desktop OAuth client ID is not configured.");
      assert.deepEqual(problems(), []);
    } finally {
      await page.close();
      await host.close();
    }
  });
}
